#pragma once

#include "AnalysisFeedback.h"

class wxGauge;

// Analysis feedback in the main window: the gauge (may be null), the yields
// to the event loop and the refusal message box.
class GaugeFeedback : public AnalysisFeedback {
  public:
    static constexpr int kRange = 100;

    explicit GaugeFeedback(wxGauge* gauge) : gauge(gauge) {}

    void Begin() override;
    void Advance() override;
    void Finish() override;
    void RefuseChannels() override;

    // Whether the refusal message was shown, so the caller adds no second.
    bool Refused() const { return refused; }

  private:
    static void Yield();

    wxGauge* gauge;
    bool refused = false;
};
