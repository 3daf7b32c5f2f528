#include "ui/admin/adjustment_mode.h"

#include <exception>

#include "link/comm_interface.h"
#include "platform/resource_module.h"
#include "platform/signal_notice.h"
#include "res/string_ids.h"

CAdjustmentMode::CAdjustmentMode(CCommInterface& ascii) : m_ascii(ascii) {
    SetSignalNoticeText(ESignalNotice::kAdjustmentMode, LoadString(kStrAdjustmentModeLeftOn));
}

CAdjustmentMode::~CAdjustmentMode() { RaiseSignalNotice(ESignalNotice::kAdjustmentMode, false); }

void CAdjustmentMode::SetMayBeOn(bool on) {
    m_mayBeOn = on;
    RaiseSignalNotice(ESignalNotice::kAdjustmentMode, on);
}

void CAdjustmentMode::Enter() {
    m_ascii.SelectGroup(CCommInterface::kGroupSettings);
    m_ascii.SelectItem(CCommInterface::kItemOperatingMode);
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
    SetMayBeOn(false);
}

std::optional<std::string> CAdjustmentMode::LeaveFailure() {
    try {
        Leave();
        return std::nullopt;
    } catch (const std::exception& failure) {
        return failure.what();
    }
}

std::string CAdjustmentMode::EndAfterFailure(const std::string& failure) {
    if (!m_mayBeOn || !LeaveFailure()) return failure;
    return NotEnded(failure);
}

std::string CAdjustmentMode::NotEnded(const std::string& reason) {
    return reason + "\n" + LoadString(kStrAdjustmentNotEnded);
}
