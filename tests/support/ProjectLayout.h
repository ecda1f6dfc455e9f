/*
 * Turns plain structs describing a project into the byte sequence of a project file. A test fills
 * a File, using Folder and SeriesEntry for its tree, and Bytes walks it in a fixed order: magic,
 * tree, computed series, graphs, tables, trailing words. The Put overloads append to one shared
 * LayoutBytes, so the order of the calls is the file format itself. Version flags decide which
 * optional fields appear, and values are written as given, without consistency checks, so a test
 * can also describe odd files.
 */
#pragma once

#include "support/LayoutBytes.h"

#include <cstdint>
#include <string>
#include <vector>

// Builds project files field by field from the file layout, independently of the program's writer,
// for byte-exact and version-gated tests. Every record is a plain list of its fields in file order.
namespace project_layout {

// Default of the 16-bit fields unsmoothed and dataSet; the writers give it no special treatment
// and emit it like any other value.
inline constexpr std::uint16_t kNone = 9999;

// What a file of some version carries.
struct Version {
    // The flags are not derived from this text. A test for an older layout has to set both, or the
    // header will announce one version while the fields follow another.
    std::string magic = "ZimenFile v.1.4";
    bool fitText = true;       // from 1.1
    bool modelAsDouble = true; // from 1.4; below, the logger model as one byte
    bool annotations = true;   // from 1.4
    bool viewWords = true;     // above 0
    bool projectWord = true;   // from 1.11
    bool tableTimeWord = true; // above 1.2
};

struct Annotation {
    double distance = 0.0;
    std::int32_t sample = 0;
    std::int32_t side = 0;
    double angle = 0.0;
    std::string caption;
};

struct Series {
    std::string name = "s";
    std::string unit;
    std::int16_t unitPrefix = 0;
    std::uint32_t timeStatus = 0;
    std::int64_t ticks = 0;
    std::uint32_t fileWord = 0;
    std::uint32_t colour = 0;
    std::int16_t kind = 1;
    std::uint16_t fileShortAfterKind = 0;
    std::uint16_t fileShortBeforeVideo = 0;
    std::string video;
    std::int32_t smoothWindow = 1;
    std::uint16_t unsmoothed = kNone;
    std::int16_t inputs = 1;
    std::int16_t rate = 4;
    std::uint8_t loggerModel = 0; // below 1.4
    double modelValue = 0.0;      // from 1.4
    double rangeMin = 0.0;
    double rangeMax = 0.0;
    std::int16_t sensor = 0;
    std::vector<std::uint16_t> dependents;
    std::vector<double> x;
    std::vector<double> y;
    std::string fit;
    std::vector<Annotation> annotations;
};

struct PlotLine {
    std::int32_t autoscale = 0;
    std::uint16_t dataSet = kNone;
    std::int16_t decimals = 0;
    std::int32_t selectedMark = 0;
    std::string numberFormat;
    std::int32_t logScale = 0;
    double yMax = 0.0;
    double yMin = 0.0;
    std::uint16_t variantType = 0; // 0 empty, 2 i16, 3 i32
    std::int32_t variantValue = 0;
    std::uint32_t colour = 0;
    std::int32_t lineWord1 = 0;
    std::int32_t visible = 0;
    std::int16_t lineWidth = 0;
    std::int32_t lineWord3 = 0;
    std::int32_t lineWord4 = 0;
    std::int32_t markers = 0;
    std::string caption;
    std::int16_t displayPrefix = 0;
    std::int16_t scientific = 0;
    std::vector<std::uint16_t> words; // written as 0 by the program, skipped on reading
};

struct Graph {
    std::string name;
    std::int32_t xyFlag = 0;
    std::vector<PlotLine> plots;
    PlotLine xLine;
};

inline void Put(LayoutBytes& b, const Series& s, const Version& v) {
    b.Text(s.name).Text(s.unit).U16(static_cast<std::uint16_t>(s.unitPrefix));
    // The 64-bit tick count goes out as two 32-bit words, high half first: ticks of 0x100000002
    // gives the word 1, then the word 2.
    b.U32(s.timeStatus)
        .U32(static_cast<std::uint32_t>(s.ticks >> 32))
        .U32(static_cast<std::uint32_t>(s.ticks));
    b.U32(s.fileWord)
        .U32(s.colour)
        .U16(static_cast<std::uint16_t>(s.kind))
        .U16(s.fileShortAfterKind)
        .U16(s.fileShortBeforeVideo);
    b.Text(s.video).U32(static_cast<std::uint32_t>(s.smoothWindow)).U16(s.unsmoothed);
    b.U16(static_cast<std::uint16_t>(s.inputs)).U16(static_cast<std::uint16_t>(s.rate));
    // Exactly one of the two model fields is written, and they differ in width, so this flag moves
    // the position of everything after it.
    if (v.modelAsDouble) {
        b.F64(s.modelValue);
    } else {
        b.U8(s.loggerModel);
    }
    b.F64(s.rangeMin).F64(s.rangeMax).U16(static_cast<std::uint16_t>(s.sensor));
    b.U16(static_cast<std::uint16_t>(s.dependents.size()));
    for (const std::uint16_t d : s.dependents) {
        b.U16(d);
    }
    // x and y carry separate counts, so a test may give them different lengths. The counts are 16
    // bits wide, which limits each list to 65,535 values.
    b.U16(static_cast<std::uint16_t>(s.x.size()));
    for (const double x : s.x) {
        b.F64(x);
    }
    b.U16(static_cast<std::uint16_t>(s.y.size()));
    for (const double y : s.y) {
        b.F64(y);
    }
    if (v.fitText) {
        b.Text(s.fit);
    }
    // With the flag off even the count is left out, and annotations present in the series are
    // dropped silently. Unlike the other list counts here, this one takes 32 bits.
    if (v.annotations) {
        b.U32(static_cast<std::uint32_t>(s.annotations.size()));
        for (const Annotation& a : s.annotations) {
            b.F64(a.distance)
                .U32(static_cast<std::uint32_t>(a.sample))
                .U32(static_cast<std::uint32_t>(a.side));
            b.F64(a.angle).Text(a.caption);
        }
    }
}

inline void Put(LayoutBytes& b, const PlotLine& p) {
    b.U32(static_cast<std::uint32_t>(p.autoscale)).U16(p.dataSet).U16(static_cast<std::uint16_t>(p.decimals));
    b.U32(static_cast<std::uint32_t>(p.selectedMark))
        .Text(p.numberFormat)
        .U32(static_cast<std::uint32_t>(p.logScale));
    b.F64(p.yMax).F64(p.yMin).U16(p.variantType);
    // The type word decides how many bytes follow: 2 writes the low 16 bits of the value (-1
    // becomes 0xFFFF), 3 writes all 32, and any other type writes no value at all.
    if (p.variantType == 2) {
        b.U16(static_cast<std::uint16_t>(p.variantValue));
    } else if (p.variantType == 3) {
        b.U32(static_cast<std::uint32_t>(p.variantValue));
    }
    b.U32(p.colour).U32(static_cast<std::uint32_t>(p.lineWord1)).U32(static_cast<std::uint32_t>(p.visible));
    b.U16(static_cast<std::uint16_t>(p.lineWidth)).U32(static_cast<std::uint32_t>(p.lineWord3));
    b.U32(static_cast<std::uint32_t>(p.lineWord4)).U32(static_cast<std::uint32_t>(p.markers)).Text(p.caption);
    b.U16(static_cast<std::uint16_t>(p.displayPrefix)).U16(static_cast<std::uint16_t>(p.scientific));
    b.U16(static_cast<std::uint16_t>(p.words.size()));
    for (const std::uint16_t w : p.words) {
        b.U16(w);
    }
}

inline void Put(LayoutBytes& b, const Graph& g) {
    b.Text(g.name).U32(static_cast<std::uint32_t>(g.xyFlag)).U16(static_cast<std::uint16_t>(g.plots.size()));
    for (const PlotLine& p : g.plots) {
        Put(b, p);
    }
    // The x line follows the plots as one more record of the same layout but is not in their
    // count: a graph with two plots writes the count 2 and then three records.
    Put(b, g.xLine);
}

// A saved-table record with one column, as older files may hold one.
inline void PutTable(LayoutBytes& b, const Version& v) {
    b.U32(1).U16(2).U32(0).U32(0).U32(0).U32(0).Text("Table").U16(0).U16(0).U16(1).Text("%.1f").U16(0).U16(3);
    // When the flag is off the word is absent, not zero, so the text after it comes directly
    // behind the previous field.
    if (v.tableTimeWord) {
        b.U32(7);
    }
    b.Text("s");
    b.U8(0).U8(0).U32(0).Text("Tahoma").U32(12).U8(0).U32(0).U8(0).U8(0).U8(0).U8(0).U8(0).U32(400).U32(0);
    b.U16(1).U16(0).U16(0).U16(0).U16(2).U16(0).Text("%.2f");
}

// An entry of the tree section: a folder, or a data series of the folder before it.
struct TreeEntry {
    bool folder = true;
    std::string folderName;
    Series series;
};

// Tables are given only as a number because PutTable writes the same fixed record each time; it
// must not be negative and has to fit in 16 bits.
struct File {
    Version version;
    std::vector<TreeEntry> tree;
    std::vector<Series> computed;
    std::vector<Graph> graphs;
    int tables = 0;
    std::uint32_t viewWords[4] = {2, 3, 1, 1};
    std::uint32_t projectWord = 0;
};

inline std::vector<std::uint8_t> Bytes(const File& f) {
    LayoutBytes b;
    // The count covers folders and series together: one folder with two series gives 3. Order in
    // the vector is what ties a series to its folder.
    b.Text(f.version.magic).U16(static_cast<std::uint16_t>(f.tree.size()));
    for (const TreeEntry& e : f.tree) {
        // A 32-bit marker, 1 or 0, precedes each entry and tells a folder from a series. Only the
        // matching member is written; the other is ignored. Computed series have no such marker.
        if (e.folder) {
            b.U32(1).Text(e.folderName);
        } else {
            b.U32(0);
            Put(b, e.series, f.version);
        }
    }
    b.U16(static_cast<std::uint16_t>(f.computed.size()));
    for (const Series& s : f.computed) {
        Put(b, s, f.version);
    }
    b.U16(static_cast<std::uint16_t>(f.graphs.size()));
    for (const Graph& g : f.graphs) {
        Put(b, g);
    }
    b.U16(static_cast<std::uint16_t>(f.tables));
    for (int i = 0; i < f.tables; ++i) {
        PutTable(b, f.version);
    }
    if (f.version.viewWords) {
        for (const std::uint32_t w : f.viewWords) {
            b.U32(w);
        }
        // Nested on purpose of layout: projectWord has an effect only when viewWords is on too, so
        // the file ends with no words, four or five.
        if (f.version.projectWord) {
            b.U32(f.projectWord);
        }
    }
    return b.bytes;
}

inline TreeEntry Folder(std::string name) {
    TreeEntry e;
    e.folderName = std::move(name);
    return e;
}

inline TreeEntry SeriesEntry(Series s) {
    TreeEntry e;
    // TreeEntry defaults to a folder, so without this Bytes would write an empty folder name and
    // leave the series out.
    e.folder = false;
    e.series = std::move(s);
    return e;
}

} // namespace project_layout
