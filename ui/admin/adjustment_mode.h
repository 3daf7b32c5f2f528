#pragma once

#include <exception>
#include <optional>
#include <string>

#include "platform/resource_module.h"

class CCommInterface;

// The device's adjustment mode (item 1 of group 1 at "1"), in which its output follows the calibration
// rather than the input. The writes here must be accepted, not merely answered. It remembers whether the
// device may still be adjusting, so that a sequence that fails on the way ends the mode, and a failure
// to end it is told to the user instead of passing in silence, in the texts of the window it serves.
// While the mode may be on, a second signal that ends the process at once says so (ESignalNotice); once
// the object goes, what it could not end has been told.
class CAdjustmentMode {
public:
    using LoadText = std::string (*)(unsigned id);

    explicit CAdjustmentMode(CCommInterface& ascii, LoadText load = LoadString);
    ~CAdjustmentMode();
    CAdjustmentMode(const CAdjustmentMode&) = delete;
    CAdjustmentMode& operator=(const CAdjustmentMode&) = delete;

    // Selects group 1 and turns the mode on; the device may be adjusting from the moment the write leaves.
    void Enter();
    // Writes `value` to `item` of the group selected.
    void WriteSetting(int item, const std::string& value);
    // Turns the mode off, selecting group 1 first unless the caller has it selected.
    void Leave(bool selectGroup = true);
    // A failure in the mode's texts: a write the device refused is worded in them, anything else as it is.
    std::string Told(const std::exception& failure) const;
    // Leave, with the reason it failed (Told) instead of an exception.
    std::optional<std::string> LeaveFailure();
    // After a sequence failed with `failure`: leaves the mode when the device may be in it. The text to
    // report is the failure's, with the warning when the mode could not be ended.
    std::string EndAfterFailure(const std::string& failure);
    bool MayBeOn() const { return m_mayBeOn; }

    // `reason` followed by the warning that the device may still be in adjustment mode.
    static std::string NotEnded(const std::string& reason, LoadText load = LoadString);

private:
    void SetMayBeOn(bool on);

    CCommInterface& m_ascii;
    LoadText m_load;
    bool m_mayBeOn = false;
};
