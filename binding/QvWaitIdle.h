#pragma once
// Bounded waits for asynchronous work of a request group: events other than
// user input keep running (replies, timers, posted calls), the thread sleeps
// briefly between checks, and the wait gives up once its bound has passed,
// so a device that never answers cannot hang a closing window.
#include <cstdint>
#include <functional>

class QvSNMPRequest;
class QvSNMPRequest2Controls;
class TWinControl;

// The longest one reply of r can take: its time-out (hundredths of a second)
// times its sends (the first try and every retry), in milliseconds.
std::uint32_t QvReplyBoundMs(const QvSNMPRequest& r);

// Handles pending non-input events until busy() turns false or boundMs have
// passed on the tick count; true when busy() turned false.
bool QvWaitWhile(const std::function<bool()>& busy, std::uint32_t boundMs);

// Waits while the group is busy. When the bound passes first, the operation
// is given up (QvSNMPRequest2Controls::GiveUp): its late replies are dropped
// and the group's next read or write works. Returns whether the group became
// idle.
bool WaitWhileBusy(QvSNMPRequest2Controls& group, std::uint32_t boundMs);

// The longest one reply of an ordinary request (the session's default
// time-out and retries) can take, in milliseconds.
std::uint32_t QvOrdinaryBoundMs();

// While it lives, what the request sends is answered within one ordinary
// time-out or given up by the request itself: one send, no retry that could
// reach the device after the user was told it failed. A request whose own
// bound is shorter keeps it.
class QvOrdinaryTimeout {
public:
    explicit QvOrdinaryTimeout(QvSNMPRequest& r);
    ~QvOrdinaryTimeout();
    QvOrdinaryTimeout(const QvOrdinaryTimeout&) = delete;
    QvOrdinaryTimeout& operator=(const QvOrdinaryTimeout&) = delete;
    // The request went away first: nothing is put back.
    void Forget() { forgotten_ = true; }

private:
    QvSNMPRequest& r_;
    int timeout_, retries_;
    bool forgotten_ = false;
};

// For a form without Refresh, before its Apply: reads again what failed,
// each within one ordinary time-out, and waits for them (no user input, the
// window painting); a read of these still out then is given up, and no other
// read of the form is waited for or given up. True when no read of the form
// failed then.
bool QvRereadFailedAndWait(const TWinControl* owner);
// What such an Apply says when that read brought settings the user had not
// seen: it writes nothing, and the edits made elsewhere stay.
inline constexpr const char* QvReadAgainText =
    "The settings have been read from the device. Please check them and apply again.";
