#pragma once

// What the document and the main view need of the video pane. UI thread only.
class IVideoView {
public:
    virtual ~IVideoView() = default;

    // When the player exists: shown, the player is on top and the pane's toolbar along the bottom
    // 24 pixels; hidden, the toolbar shows and the player is hidden.
    virtual void ShowVideo(bool show) = 0;
    // Closes the video file.
    virtual void CloseVideo() = 0;
    [[nodiscard]] virtual bool IsPlaying() const = 0;
};
