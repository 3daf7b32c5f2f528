#pragma once

#include <functional>

#include "model/device/device_identity.h"

class CModbusInterface;
class COutputHold;

// How the program leaves the device it is connected to, on every way out. A user's way (close,
// Disconnect, another port) asks about an output that is held, the program's own (the loop test's, or
// a failed download's, named as such) or the device's own that the window shows: Yes releases it on the
// device it was set on, No leaves it to the user, Cancel stays. What is released is fixed when the way
// is decided: a device identified while the question is open is never written. A signal asks nobody and
// releases only the program's own hold; what goes wrong is told on standard error, and once a signal has
// come every later way out is the signal's. A reading transfer is given up before anything is released,
// so the release never waits for it; a download is never cut short: the way out waits for its end. While
// one runs, a second signal that ends the process at once says that the device's settings may be
// incomplete.
class CDeviceLeave {
public:
    enum class EWay { kClose, kDisconnect, kOtherPort, kSignal };
    enum class EStep { kStay, kWaitForDownload, kLeave };

    CDeviceLeave(COutputHold& hold, CModbusInterface& modbus) : m_hold(hold), m_modbus(modbus) {}
    ~CDeviceLeave();
    CDeviceLeave(const CDeviceLeave&) = delete;
    CDeviceLeave& operator=(const CDeviceLeave&) = delete;

    // The lines a second signal leaves, in the language shown.
    static void PrepareSignalNotices();
    // A signal came: the rest of the program's messages go to standard error (nobody answers them), and
    // the process ends by the signal's way whatever the user does meanwhile.
    void Signalled();

    void DownloadRunning(bool running);

    // Whether the device may be left by `way` now; `shownHeld`: the device shown holds its output. kStay:
    // the user cancelled, or the release failed (told), and the device is not to be left. Before it
    // leaves, `giveUpReading` ends an upload or a comparison that runs.
    EStep Leave(EWay way, bool shownHeld, const std::function<void()>& giveUpReading);

    // Whether a download, which releases the output at its end, may start: over a held output only when
    // the user says so, asked by what holds it. The poll goes on under the question: after Yes the download
    // starts only when `unchanged` (the window still online, no transfer) and the device is the one asked
    // about; otherwise nothing is written and the user is told, unless a signal came (its way goes on).
    bool MayDownload(bool shownHeld, const std::function<bool()>& unchanged);

private:
    // The question of `row` (a way out, or the download) by what holds the output.
    unsigned Question(int row) const;
    bool Release(const CDeviceIdentity& target);

    COutputHold& m_hold;
    CModbusInterface& m_modbus;
    bool m_downloading = false;
    bool m_signalled = false;
};
