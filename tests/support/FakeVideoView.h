#pragma once

#include "views/VideoView.h"

#include <vector>

// A video pane that records what it was asked to do.
class FakeVideoView final : public IVideoView {
public:
    void ShowVideo(bool show) override { shows.push_back(show); }
    void CloseVideo() override { ++closes; }
    [[nodiscard]] bool IsPlaying() const override { return playing; }

    std::vector<bool> shows;
    int closes = 0;
    bool playing = false;
};
