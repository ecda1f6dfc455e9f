#pragma once

// Keeps the display lit while an experiment runs, so that a student watching the graph does not
// lose it to the screen saver. On the desktop this is the session's screen-saver inhibit; where the
// session has none, nothing happens. UI thread only.
class IDisplayActivity {
public:
    virtual ~IDisplayActivity() = default;
    // The program is active: the display stays lit until AllowDisplayOff. Repeated calls hold one
    // inhibit, not one each.
    virtual void KeepDisplayLit() = 0;
    // The display may go dark again as the session's settings say. Harmless when nothing is held.
    virtual void AllowDisplayOff() = 0;
};

// Where the session offers no way to keep the display lit.
class CNoDisplayActivity final : public IDisplayActivity {
public:
    void KeepDisplayLit() override {}
    void AllowDisplayOff() override {}
};
