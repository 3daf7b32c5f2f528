#pragma once

#include <string>
#include <vector>

#include "link/comm_interface.h"
#include "link/modbus_interface.h"
#include "sim/sim_device.h"
#include "support/request_list.h"
#include "support/sim_connection.h"
#include "ui/common/language.h"

// A simulated device connected over Modbus, as the main dialog is while online, and the main dialog's
// ASCII interface with its own port closed: the calibration dialogs borrow the Modbus line.
struct SimCalibLine {
    explicit SimCalibLine(const std::string& code) : sim(code), modbus(Settings()), ascii(Settings()) {
        modbus.Connect(Settings());
        // The dialogs take some texts from the Japanese module, whatever the language.
        SetLanguageModuleDirectory(BRIMLOW_MODULE_DIR);
    }
    CComSettings Settings() const { return SimSettings(sim); }

    // The ASCII lines the device received from request `first` on.
    std::vector<std::string> LinesSince(size_t first) const { return AsciiLines(sim, first); }
    size_t Count() const { return sim.GetRequestCount(); }

    CSimDevice sim;
    CModbusInterface modbus;
    CCommInterface ascii;
};

// What the calibration dialogs tell in every language: that the adjustment mode may go on, and a command
// the device refused.
inline const std::string kNotEndedJapanese =
    "調整モードを終了できませんでした。機器は調整モードのままで、出力が入力ではなく校正に従っている可能性があ"
    "ります。";
inline std::string Refused(const std::string& command) {
    return "機器がコマンド " + command + " を拒否しました。";
}
