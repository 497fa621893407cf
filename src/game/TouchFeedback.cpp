/*
 * Turns two model signals and one broadcast message into vibration pulses. The constructor
 * subscribes and the destructor undoes each subscription. All three paths end in Pulse, which asks
 * the player's switch before it reaches the motor.
 */
#include "game/TouchFeedback.h"

#include "core/BroadcastCallBack.h"
#include "core/Payload.h"
#include "core/Send.h"
#include "game/Vibrator.h"
#include "model/OrderBook.h"
#include "model/PlayerSettings.h"
#include "model/Tray.h"

TouchFeedback::TouchFeedback(Vibrator& vibrator) : m_vibrator(vibrator)
{
    m_merged = Tray::Instance().merged.Connect([this](int) { Pulse(MERGE_MS); });
    m_completed = OrderBook::Instance().orderCompleted.Connect([this](const OrderReward&) { Pulse(ORDER_PAID_MS); });
    Send::RegisterMsg(SendType::OnFloorUnlock, BroadcastCallBack::Bind(this, &TouchFeedback::OnFloorUnlock));
}

TouchFeedback::~TouchFeedback()
{
    // A singleton that is already gone has no signal left to disconnect from.
    if (Tray::HasInstance()) {
        Tray::Instance().merged.Disconnect(m_merged);
    }
    if (OrderBook::HasInstance()) {
        OrderBook::Instance().orderCompleted.Disconnect(m_completed);
    }
    // No id is kept for the message, so this binding must name the same object and method as the
    // constructor's.
    Send::UnregisterMsg(SendType::OnFloorUnlock, BroadcastCallBack::Bind(this, &TouchFeedback::OnFloorUnlock));
}

void TouchFeedback::OnFloorUnlock(const Payload&) { Pulse(FLOOR_BUILT_MS); }

void TouchFeedback::Pulse(int milliseconds)
{
    if (PlayerSettings::Instance().IsOn(PlayerSwitch::Vibration)) {
        m_vibrator.Vibrate(milliseconds);
    }
}
