#pragma once

#include <QIcon>
#include <QVector>

// The data map's item images, by the numbers the document and the graph use (DataMapImage in
// data/DataMapView.h, 0 to 11): folders, the "Graphs" folder, data series shown and not shown,
// saved graphs. Drawn in code, 16 by 16 pixels. Made once; UI thread only.
[[nodiscard]] const QVector<QIcon>& DataMapIcons();
