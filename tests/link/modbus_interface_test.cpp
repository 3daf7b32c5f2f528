/*
 * Drives CModbusInterface as a master against a CSimDevice over a simulated port. The tests check
 * the exact request frames, with the CRC appended low byte first, and register values stored high
 * byte first. They also check reply time-outs that follow the line speed and the device allowance,
 * failure reasons after six attempts, and recovery from stale, stray and late replies and from
 * hang-ups. ModbusTest opens the port in SetUp and marks the master connected. Each case injects
 * faults by request index, then checks the message and how many requests the device received.
 * ModbusRealTimingTest uses a ScaledTiming divisor of 1 for the exact protocol timing.
 */
#include "link/modbus_interface.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <vector>

#include "link/comm_interface.h"
#include "link/modbus_crc.h"
#include "platform/exception.h"
#include "support/scaled_timing.h"
#include "sim/sim_device.h"
#include "sim/sim_frames.h"
#include "support/sim_connection.h"

namespace {
class ModbusTest : public ScaledTiming {
protected:
    // m_sim is declared before m_modbus, so it is constructed first and SimSettings can already
    // refer to it.
    ModbusTest() : m_modbus(SimSettings(m_sim)) {}
    void SetUp() override {
        ScaledTiming::SetUp();
        OpenPort(m_modbus.GetSerial());
        m_modbus.SetConnected(true);
    }

    // Appends the CRC-16 low byte first, so expected frames can be written without their CRC.
    std::vector<uint8_t> WithCrc(std::vector<uint8_t> frame) {
        const uint16_t crc = ModbusCrc16(frame.data(), frame.size());
        frame.push_back(static_cast<uint8_t>(crc & 0xFF));
        frame.push_back(static_cast<uint8_t>(crc >> 8));
        return frame;
    }

    CSimDevice m_sim{"K9RS"};
    CModbusInterface m_modbus;
};

// Turns a CException into its message and success into "no failure", so one EXPECT_EQ checks
// either outcome; any other exception type propagates to the test.
std::string FailureOf(const std::function<void()>& request) {
    try {
        request();
    } catch (const CException& e) {
        return e.what();
    }
    return "no failure";
}
}  // namespace

TEST_F(ModbusTest, ReadSendsTheExactFrameAndStoresHighByteFirst) {
    // Reconnects with the program's line settings, so the port's read timeout checked below is the
    // one the program itself would use.
    m_modbus.Connect(ProgramLineSettings(m_sim));
    m_sim.SetRegisters(2074, {0x124B, 0x0039, 0xAB52, 0x0053});
    uint16_t values[4] = {};
    ASSERT_TRUE(m_modbus.ReadHoldingRegister(2074, 4, values));
    const std::vector<SimRequest> requests = m_sim.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    // Slave 1, function 3, start 0x081A (2074), count 4, then the CRC: the start goes out as
    // passed.
    EXPECT_EQ(requests[0].raw, (std::vector<uint8_t>{0x01, 0x03, 0x08, 0x1A, 0x00, 0x04, 0x67, 0xAE}));
    EXPECT_EQ(std::vector<uint16_t>(values, values + 4),
              (std::vector<uint16_t>{0x124B, 0x0039, 0xAB52, 0x0053}));
    // The same 2297 that FollowsTheLineSpeed expects for a four-register read at 1200 bit/s: the
    // port's read timeout becomes this read's reply time-out.
    EXPECT_EQ(m_modbus.GetSerial().GetReadTimeout(), 2297u);
}

TEST_F(ModbusTest, WriteSendsTheExactFrame) {
    const uint16_t values[2] = {0x1234, 0xABCD};
    ASSERT_TRUE(m_modbus.WriteMultipleRegisters(1280, 2, values));
    const std::vector<SimRequest> requests = m_sim.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    // Slave 1, function 16, start 0x0500 (1280), count 2, byte count 4, then each value high byte
    // first.
    EXPECT_EQ(requests[0].raw, WithCrc({0x01, 0x10, 0x05, 0x00, 0x00, 0x02, 0x04, 0x12, 0x34, 0xAB, 0xCD}));
    EXPECT_EQ(m_sim.GetRegisters(1280, 2), (std::vector<uint16_t>{0x1234, 0xABCD}));
}

// A reply later than the line time and a short allowance is given up on and asked for again; the
// program's own allowance waits for the same reply.
TEST_F(ModbusTest, TheDeviceAllowanceSetsTheReplyTimeout) {
    // The line time alone, with an allowance of 0, for a four-register read at the fastest speed.
    const unsigned line = CModbusInterface::ReplyTimeout(6, 11, CComSettings::BaudRate(kFastestBaudIndex), 0);
    // Past the short time-out by an allowance, well within the program's.
    const std::chrono::milliseconds late(line + 2 * kShortDeviceAllowance);
    // Makes sure the delayed reply, with an allowance to spare, still falls inside the program's
    // time-out, so the first pass needs one request.
    ASSERT_LT(late.count() + kShortDeviceAllowance, line + CModbusInterface::kDeviceAllowance);
    m_sim.SetRegisters(2074, {5, 6, 7, 8});
    // With kDeviceAllowance the late reply is awaited: one request. With kShortDeviceAllowance the
    // first attempt times out and the retry, which the fault does not touch, is answered: two
    // requests.
    for (const unsigned allowance : {CModbusInterface::kDeviceAllowance, kShortDeviceAllowance}) {
        m_modbus.SetDeviceAllowance(allowance);
        const std::size_t before = m_sim.GetRequestCount();
        m_sim.InjectFault(SimFault::Late(late), before, before);
        uint16_t values[4] = {};
        ASSERT_TRUE(m_modbus.ReadHoldingRegister(2074, 4, values)) << allowance;
        EXPECT_EQ(std::vector<uint16_t>(values, values + 4), (std::vector<uint16_t>{5, 6, 7, 8}))
            << allowance;
        EXPECT_EQ(m_sim.GetRequestCount() - before, allowance == kShortDeviceAllowance ? 2u : 1u)
            << allowance;
    }
}

// Request and reply sizes count the bytes before the CRC, as in the read frame above (slave,
// function, address, count = 6). The expectations fit 2000 + (request + reply + 4) * 17000 / baud,
// rounded down. For example, 6 + 11 + 4 = 21 and 21 * 17000 / 1200 = 297, giving 2297; at 38400
// the same 21 bytes add only 9.
TEST(ModbusTimeout, FollowsTheLineSpeed) {
    struct Case {
        std::size_t request, reply;
        unsigned baud, expected;
    };
    const Case cases[] = {
        {6, 11, 1200, 2297},  // 4 registers read
        {15, 6, 1200, 2354},  // 4 registers written
        {6, 11, 38400, 2009},
        {6, 253, 1200, 2000 + 263 * 17000 / 1200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CModbusInterface::ReplyTimeout(c.request, c.reply, c.baud), c.expected) << c.request;
    }
}

TEST_F(ModbusTest, FailuresAreClassifiedAfterSixAttempts) {
    struct Case {
        const char* name;
        SimFault fault;
        bool write;
        uint16_t start;
        std::string message;
    };
    // The read message shows 2075 for a start of 2074; the write message shows 1280 as passed.
    const std::string read = "Modbus command failed. command=ReadHoldingRegister address=2075 size=4 reason=";
    const std::string write =
        "Modbus command failed. command=WriteMultipleRegisters address=1280 size=4 reason=";
    // A frame with a good CRC that names another slave, function, byte count, address or count is
    // reported as an invalid response. A bad CRC is reported as a crc error, even on an exception
    // frame.
    const Case cases[] = {
        {"exception", SimFault::Exception(2), false, 2074, read + "receive exception 2."},
        {"wrong crc", SimFault::BadCrc(), false, 2074, read + "crc error."},
        {"short frame", SimFault::ShortFrame(1), false, 2074, read + "invalid response."},
        {"silence", SimFault::Silence(), false, 2074, read + "timeout."},
        {"write silence", SimFault::Silence(), true, 1280, write + "timeout."},
        {"write wrong crc", SimFault::BadCrc(), true, 1280, write + "crc error."},
        // Well-formed frames that do not answer this request: never taken for its reply.
        {"other slave", SimFault::Replace(SimReadReply({1, 2, 3, 4}, 2)), false, 2074,
         read + "invalid response."},
        {"other function", SimFault::Replace(SimFrame({1, 4, 8, 0, 1, 0, 2, 0, 3, 0, 4})), false, 2074,
         read + "invalid response."},
        {"byte count", SimFault::Replace(SimFrame({1, 3, 6, 0, 1, 0, 2, 0, 3, 0, 4})), false, 2074,
         read + "invalid response."},
        {"other slave's exception", SimFault::Replace(SimFrame({2, 0x83, 2})), false, 2074,
         read + "invalid response."},
        {"other function's exception", SimFault::Replace(SimFrame({1, 0x90, 2})), false, 2074,
         read + "invalid response."},
        {"exception with wrong crc", SimFault::Replace({1, 0x83, 2, 0, 0}), false, 2074, read + "crc error."},
        {"write other slave", SimFault::Replace(SimFrame({2, 16, 5, 0, 0, 4})), true, 1280,
         write + "invalid response."},
        {"write other function", SimFault::Replace(SimFrame({1, 6, 5, 0, 0, 4})), true, 1280,
         write + "invalid response."},
        {"write other address", SimFault::Replace(SimFrame({1, 16, 5, 1, 0, 4})), true, 1280,
         write + "invalid response."},
        {"write other count", SimFault::Replace(SimFrame({1, 16, 5, 0, 0, 3})), true, 1280,
         write + "invalid response."},
    };
    // Shortens each reply time-out, so the silence cases, six time-outs each, stay brief.
    m_modbus.SetDeviceAllowance(kShortDeviceAllowance);
    for (const Case& c : cases) {
        // A fault injected from an index applies to every later request, so the previous case's
        // fault must be cleared first.
        m_sim.ClearFaults();
        const std::size_t before = m_sim.GetRequestCount();
        m_sim.InjectFaultFrom(before, c.fault);
        uint16_t values[4] = {1, 2, 3, 4};
        EXPECT_EQ(FailureOf([&] {
                      if (c.write) {
                          m_modbus.WriteMultipleRegisters(c.start, 4, values);
                      } else {
                          m_modbus.ReadHoldingRegister(c.start, 4, values);
                      }
                  }),
                  c.message)
            << c.name;
        // Six requests per case: the failure is reported only after every attempt met the same
        // fault.
        EXPECT_EQ(m_sim.GetRequestCount() - before, 6u) << c.name;
    }
}

TEST_F(ModbusTest, UnmappedRegistersAreRefusedByTheDevice) {
    uint16_t values[2] = {};
    // Registers from 4000 are not set in the device, which answers with exception 2; the message
    // again shows the start plus one.
    EXPECT_EQ(
        FailureOf([&] { m_modbus.ReadHoldingRegister(4000, 2, values); }),
        "Modbus command failed. command=ReadHoldingRegister address=4001 size=2 reason=receive exception 2.");
}

TEST_F(ModbusTest, OneBadReplyIsRetried) {
    m_sim.SetRegisters(2069, {7, 8});
    // The fault touches only the next request, so the retry gets a good reply.
    m_sim.InjectFaultNext(SimFault::BadCrc());
    uint16_t values[2] = {};
    ASSERT_TRUE(m_modbus.ReadHoldingRegister(2069, 2, values));
    EXPECT_EQ(values[0], 7);
    EXPECT_EQ(values[1], 8);
    // Exactly one retry.
    EXPECT_EQ(m_sim.GetRequestCount(), 2u);
}

TEST_F(ModbusTest, StaleReplyNeverAnswersTheNextRequest) {
    // Two reads of the same length, as the live poll alternates them. The first is answered twice, as
    // when a reply the master gave up on arrives after all: the copy waits on the line when the second
    // read goes out.
    m_sim.SetRegisters(2069, {1, 2, 3, 4, 5});
    m_sim.SetRegisters(2074, {11, 12, 13, 14, 15});
    // Byte count 0x0A: five registers holding 1 to 5, a valid reply to the read of 2069.
    std::vector<uint8_t> reply = WithCrc(
        {0x01, 0x03, 0x0A, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x05});
    const std::vector<uint8_t> once = reply;
    // The device sends the same reply twice in one answer, so the copy is still waiting when the
    // second read goes out.
    reply.insert(reply.end(), once.begin(), once.end());
    m_sim.InjectFaultNext(SimFault::Replace(reply));
    uint16_t first[5] = {};
    uint16_t second[5] = {};
    ASSERT_TRUE(m_modbus.ReadHoldingRegister(2069, 5, first));
    ASSERT_TRUE(m_modbus.ReadHoldingRegister(2074, 5, second));
    EXPECT_EQ(std::vector<uint16_t>(first, first + 5), (std::vector<uint16_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(std::vector<uint16_t>(second, second + 5), (std::vector<uint16_t>{11, 12, 13, 14, 15}));
    // Only two requests: the copy was neither taken as the second read's reply nor counted as a
    // failed attempt that forced a retry.
    EXPECT_EQ(m_sim.GetRequestCount(), 2u);
}

TEST_F(ModbusTest, HangUpEndsTheRequestAtOnce) {
    const std::string lost = "Communication port SIM was disconnected or stopped working.";
    struct Case {
        const char* name;
        bool beforeRequest;
        bool write;
    };
    const Case cases[] = {
        {"read, line already down", true, false},
        {"read, device hangs up instead of replying", false, false},
        {"write, device hangs up instead of replying", false, true},
    };
    for (const Case& c : cases) {
        // A fresh device and master for each case, so one case's hang-up cannot reach the next.
        CSimDevice sim("K9RS");
        CModbusInterface modbus(SimSettings(sim));
        OpenPort(modbus.GetSerial());
        if (c.beforeRequest) {
            // The line goes down before anything is sent; otherwise the device hangs up in place
            // of its first reply.
            sim.HangUp();
        } else {
            sim.InjectFaultNext(SimFault::HangUp());
        }
        uint16_t values[4] = {1, 2, 3, 4};
        const Stopwatch watch;
        EXPECT_EQ(FailureOf([&] {
                      if (c.write) {
                          modbus.WriteMultipleRegisters(1280, 4, values);
                      } else {
                          modbus.ReadHoldingRegister(2074, 4, values);
                      }
                  }),
                  lost)
            << c.name;
        // One reply time-out is 2.3 s; six of them would follow without the hang-up being noticed.
        EXPECT_LT(watch.Ms(), 2000) << c.name;
        // At most the one request the device hung up on: no retry follows a lost line.
        EXPECT_LE(sim.GetRequestCount(), 1u) << c.name;
        // Reopened while the port is still gone, it says so again, not that the port's settings failed.
        EXPECT_ANY_THROW(modbus.GetSerial().Reopen()) << c.name;
        // The master keeps reporting the lost line, not a time-out.
        EXPECT_EQ(FailureOf([&] { modbus.ReadHoldingRegister(2074, 4, values); }), lost) << c.name;
    }
}

TEST_F(ModbusTest, CountsOneFrameCannotCarryAreRefusedUnsent) {
    struct Case {
        bool write;
        int32_t count;
        bool ok;
    };
    // Reads take counts 1 to 125 and writes 1 to 123, the Modbus limits for functions 3 and 16.
    // Zero, -1 for reads and one past either limit are refused.
    const Case cases[] = {
        {false, 0, false}, {false, -1, false}, {false, 126, false}, {false, 125, true}, {false, 1, true},
        {true, 0, false},  {true, 124, false}, {true, 123, true},   {true, 1, true},
    };
    // 200 registers cover the largest count tried, so an accepted read stays inside the buffer.
    std::vector<uint16_t> values(200, 0x0101);
    for (const Case& c : cases) {
        const std::size_t before = m_sim.GetRequestCount();
        const auto request = [&] {
            return c.write ? m_modbus.WriteMultipleRegisters(0, c.count, values.data())
                           : m_modbus.ReadHoldingRegister(0, c.count, values.data());
        };
        if (c.ok) {
            EXPECT_TRUE(request()) << c.write << " " << c.count;
            EXPECT_EQ(m_sim.GetRequestCount(), before + 1) << c.write << " " << c.count;
        } else {
            // Refused with std::invalid_argument before anything is sent.
            EXPECT_THROW(request(), std::invalid_argument) << c.write << " " << c.count;
            EXPECT_EQ(m_sim.GetRequestCount(), before) << c.write << " " << c.count;
        }
    }
}

TEST_F(ModbusTest, ClosedMasterFailsAtOnceWithoutSending) {
    m_modbus.Close();
    EXPECT_FALSE(m_modbus.IsConnected());
    EXPECT_FALSE(m_modbus.GetSerial().IsOpen());
    uint16_t values[4] = {};
    // The closed master fails with reason timeout within 100 ms and nothing reaches the device.
    const Stopwatch watch;
    EXPECT_EQ(FailureOf([&] { m_modbus.ReadHoldingRegister(2074, 4, values); }),
              "Modbus command failed. command=ReadHoldingRegister address=2075 size=4 reason=timeout.");
    EXPECT_LT(watch.Ms(), 100);
    EXPECT_EQ(m_sim.GetRequestCount(), 0u);
    // Opening again clears the cancellation.
    OpenPort(m_modbus.GetSerial());
    // Reopening the port alone makes reads succeed again.
    EXPECT_TRUE(m_modbus.ReadHoldingRegister(2074, 4, values));
}

TEST_F(ModbusTest, TheOtherProtocolCannotOpenTheSamePort) {
    // The ASCII interface on the same simulated device, under the port name given in the expected
    // message.
    CCommInterface ascii(SimSettings(m_sim, "Zenta line"));
    EXPECT_EQ(FailureOf([&] { ascii.GetSerial().Open(); }),
              "Communication port Zenta line can not be opened. It is already in use, by another program or "
              "by a connection of "
              "this one. Close that program or disconnect, or choose another port in Settings.");
    m_modbus.Close();
    // Once the Modbus master closes, the port is free for the other protocol.
    EXPECT_NO_THROW(ascii.GetSerial().Open());
}

// The one exchange at the exact protocol timing: the fixed pauses after send, after receive and after
// a read are really taken.
class ModbusRealTimingTest : public ScaledTiming {
protected:
    ModbusRealTimingTest() : ScaledTiming(1) {}
};

TEST_F(ModbusRealTimingTest, ReadTakesItsFixedPauses) {
    CSimDevice sim("K9RS");
    CModbusInterface modbus(ProgramLineSettings(sim));
    OpenPort(modbus.GetSerial());
    uint16_t values[4] = {};
    const Stopwatch watch;
    ASSERT_TRUE(modbus.ReadHoldingRegister(2074, 4, values));
    const long long ms = watch.Ms();
    // No less than the sum of the fixed pauses the class comment names; the upper bound leaves
    // room for scheduling.
    EXPECT_GE(ms, 10 + 101 + 100);
    EXPECT_LT(ms, 2000);
    // Each of the four registers carries one character of the device's model code in its low byte.
    EXPECT_EQ(sim.GetModelCode(),
              std::string({static_cast<char>(values[0] & 0xFF), static_cast<char>(values[1] & 0xFF),
                           static_cast<char>(values[2] & 0xFF), static_cast<char>(values[3] & 0xFF)}));
}

// A frame of another slave or function comes first and the device's own reply follows, at once or while
// the master waits between attempts. The stray frame is refused, the late reply is drained, the retry
// reads the device, and the next request gets its own registers, not the drained reply.
TEST_F(ModbusRealTimingTest, StrayFrameBeforeTheReplyIsNotTakenForIt) {
    using std::chrono::milliseconds;
    struct Case {
        const char* name;
        std::vector<uint8_t> stray;
        milliseconds replyAfter;
    };
    const Case cases[] = {
        {"other slave, reply right behind", SimReadReply({9, 9, 9, 9}, 2), milliseconds(0)},
        {"other function, reply during the pause", SimFrame({1, 4, 8, 0, 9, 0, 9, 0, 9, 0, 9}),
         milliseconds(250)},
    };
    for (const Case& c : cases) {
        CSimDevice sim("K9RS");
        sim.SetRegisters(2069, {1, 2, 3, 4});
        sim.SetRegisters(2074, {11, 12, 13, 14});
        CModbusInterface modbus(SimSettings(sim));
        OpenPort(modbus.GetSerial());
        // The stray frame goes out first and the device's own reply follows after replyAfter.
        sim.InjectFaultNext(SimFault::Precede(c.stray, c.replyAfter));
        uint16_t first[4] = {};
        uint16_t second[4] = {};
        ASSERT_TRUE(modbus.ReadHoldingRegister(2069, 4, first)) << c.name;
        ASSERT_TRUE(modbus.ReadHoldingRegister(2074, 4, second)) << c.name;
        EXPECT_EQ(std::vector<uint16_t>(first, first + 4), (std::vector<uint16_t>{1, 2, 3, 4})) << c.name;
        EXPECT_EQ(std::vector<uint16_t>(second, second + 4), (std::vector<uint16_t>{11, 12, 13, 14}))
            << c.name;
        // Three requests: the attempt the stray frame spoiled, its retry, and the second read.
        EXPECT_EQ(sim.GetRequestCount(), 3u) << c.name;
    }
}

// The device answers the last attempt of a read only after the master has given up on it, while the
// caller's next read of the same length is waiting for its own (slow) reply: that read must get its own
// registers, not the reply to the failed one.
TEST_F(ModbusRealTimingTest, LateReplyToTheLastAttemptIsNotTakenForTheNextRead) {
    using std::chrono::milliseconds;
    // Index of the last attempt of the first read.
    constexpr size_t kLast = CModbusInterface::kAttempts - 1;
    CSimDevice sim("K9RS");
    sim.SetRegisters(2069, {1, 2, 3, 4});
    sim.SetRegisters(2074, {11, 12, 13, 14});
    CModbusInterface modbus(SimSettings(sim));
    OpenPort(modbus.GetSerial());
    const unsigned timeout = CModbusInterface::ReplyTimeout(6, 11, CComSettings::BaudRate(kFastestBaudIndex));
    // Every attempt before the last gets a bad CRC, so the read reaches its last attempt.
    sim.InjectFault(SimFault::BadCrc(), 0, kLast - 1);
    // Past the reply time-out and the short pause after it, well within the pause between attempts.
    sim.InjectFault(SimFault::Late(milliseconds(timeout + 250)), kLast, kLast);
    // Index kLast + 1 is the second read's first request; its reply is delayed so the late reply
    // to the failed read can arrive while it waits.
    sim.InjectFault(SimFault::Late(milliseconds(500)), kLast + 1, kLast + 1);
    uint16_t first[4] = {};
    EXPECT_THROW(modbus.ReadHoldingRegister(2069, 4, first), CException);
    uint16_t second[4] = {};
    ASSERT_TRUE(modbus.ReadHoldingRegister(2074, 4, second));
    // The second read gets its own registers, not the late reply to the first.
    EXPECT_EQ(std::vector<uint16_t>(second, second + 4), (std::vector<uint16_t>{11, 12, 13, 14}));
}
