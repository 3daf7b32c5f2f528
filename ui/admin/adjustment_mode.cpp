/*
 * Drives the device's adjustment mode over the ASCII link: Enter selects the settings group and
 * operating-mode item and writes D1, Leave writes D0, and every write goes through SendAccepted.
 * m_mayBeOn tracks whether the mode may be on and raises or lowers the kAdjustmentMode signal
 * notice with it. EndAfterFailure uses it to decide whether a failed sequence must still try to
 * leave.
 */
#include "ui/admin/adjustment_mode.h"

#include <exception>

#include "link/comm_interface.h"
#include "platform/message_format.h"
#include "platform/resource_module.h"
#include "platform/signal_notice.h"
#include "res/string_ids.h"

CAdjustmentMode::CAdjustmentMode(CCommInterface& ascii, LoadText load) : m_ascii(ascii), m_load(load) {
    SetSignalNoticeText(ESignalNotice::kAdjustmentMode, LoadString(kStrAdjustmentModeLeftOn));
}

// The notice is lowered whatever m_mayBeOn holds, so it does not outlive the object.
CAdjustmentMode::~CAdjustmentMode() { RaiseSignalNotice(ESignalNotice::kAdjustmentMode, false); }

void CAdjustmentMode::SetMayBeOn(bool on) {
    m_mayBeOn = on;
    RaiseSignalNotice(ESignalNotice::kAdjustmentMode, on);
}

void CAdjustmentMode::Enter() {
    m_ascii.SelectGroup(CCommInterface::kGroupSettings);
    m_ascii.SelectItem(CCommInterface::kItemOperatingMode);
    // The flag is set before D1 is sent: if the send throws, the device may already have taken the
    // write, so the mode counts as possibly on.
    SetMayBeOn(true);
    m_ascii.SendAccepted("D1\r", CCommInterface::kCommandTimeout);
}

void CAdjustmentMode::WriteSetting(int item, const std::string& value) {
    m_ascii.SelectItem(item);
    m_ascii.SendAccepted("D" + value + "\r", CCommInterface::kCommandTimeout);
}

void CAdjustmentMode::Leave(bool selectGroup) {
    if (selectGroup) m_ascii.SelectGroup(CCommInterface::kGroupSettings);
    m_ascii.SelectItem(CCommInterface::kItemOperatingMode);
    m_ascii.SendAccepted("D0\r", CCommInterface::kCommandTimeout);
    // Cleared only after D0 is accepted; a throw from SendAccepted leaves it set, so a later
    // EndAfterFailure or LeaveFailure tries again.
    SetMayBeOn(false);
}

std::string CAdjustmentMode::Told(const std::exception& failure) const {
    if (const auto* refused = dynamic_cast<const CCommInterface::CRefused*>(&failure))
        return FormatMessageText(m_load(kStrCommandRefused), {refused->Command()});
    return failure.what();
}

std::optional<std::string> CAdjustmentMode::LeaveFailure() {
    try {
        Leave();
        return std::nullopt;
    } catch (const std::exception& failure) {
        return Told(failure);
    }
}

std::string CAdjustmentMode::EndAfterFailure(const std::string& failure) {
    // LeaveFailure's own text is dropped here: the caller's failure is returned, with the warning
    // appended only when leaving also failed.
    if (!m_mayBeOn || !LeaveFailure()) return failure;
    return NotEnded(failure, m_load);
}

std::string CAdjustmentMode::NotEnded(const std::string& reason, LoadText load) {
    return reason + "\n" + load(kStrAdjustmentNotEnded);
}
