/*
 * Checks the playback event. Its two type ids differ from the null type and keep their order, a
 * constructed event carries its type, id 0, allowed state and playback value through Clone, and
 * the class is registered for creation by name with wxNotifyEvent as its base.
 */
#include <gtest/gtest.h>
#include <wx/object.h>

#include <memory>

#include "wxAudioPortEvent.h"

TEST(AudioPortEvent, TypesAreDistinctAndFinishedComesFirst) {
    EXPECT_NE(wxEVT_AUDIOPORT_FINISHED, wxEVT_NULL);
    EXPECT_LT(wxEVT_AUDIOPORT_FINISHED, wxEVT_AUDIOPORT_POSITION);
}

TEST(AudioPortEvent, CarriesTypeIdZeroAndAllowFlag) {
    wxAudioPortEvent event(wxEVT_AUDIOPORT_POSITION, 7);
    EXPECT_EQ(event.GetEventType(), wxEVT_AUDIOPORT_POSITION);
    EXPECT_EQ(event.GetId(), 0);
    EXPECT_TRUE(event.IsAllowed());

    // Clone returns a new event, which the unique_ptr owns.
    std::unique_ptr<wxEvent> copy(event.Clone());
    auto* clone = wxDynamicCast(copy.get(), wxAudioPortEvent);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetEventType(), wxEVT_AUDIOPORT_POSITION);
    EXPECT_EQ(clone->GetPlayback(), 7u);
    EXPECT_TRUE(clone->IsAllowed());
}

TEST(AudioPortEvent, IsCreatableByName) {
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("wxAudioPortEvent"));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(wxDynamicCast(made.get(), wxAudioPortEvent), nullptr);
    EXPECT_STREQ(made->GetClassInfo()->GetBaseClassName1(), L"wxNotifyEvent");
}
