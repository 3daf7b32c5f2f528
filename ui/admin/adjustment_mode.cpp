#include "ui/admin/adjustment_mode.h"

#include <exception>

#include "link/comm_interface.h"
#include "platform/message_format.h"
#include "res/string_ids.h"

void CAdjustmentMode::Enter() {
    m_ascii.SelectGroup(CCommInterface::kGroupSettings);
    m_ascii.SelectItem(CCommInterface::kItemOperatingMode);
    m_mayBeOn = true;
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
    m_mayBeOn = false;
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
    if (!m_mayBeOn || !LeaveFailure()) return failure;
    return NotEnded(failure, m_load);
}

std::string CAdjustmentMode::NotEnded(const std::string& reason, LoadText load) {
    return reason + "\n" + load(kStrAdjustmentNotEnded);
}
