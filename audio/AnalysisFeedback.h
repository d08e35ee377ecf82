#pragma once

// What the user sees of a running analysis. The base shows nothing, for
// callers without a window; the window's version drives a gauge, yields to
// the event loop and shows the refusal message.
class AnalysisFeedback {
  public:
    virtual ~AnalysisFeedback() = default;

    // The analysis starts: the gauge goes to 0 of 100.
    virtual void Begin() {}
    // One throttled progress step, about a hundredth of the file.
    virtual void Advance() {}
    // The last block is done.
    virtual void Finish() {}
    // The file has more channels than the engine analyses.
    virtual void RefuseChannels() {}
};
