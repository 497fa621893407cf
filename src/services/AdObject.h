#pragma once
// One ad of one ad unit, made by an AdSdk and used for one show: after it has been shown
// (or, for a rewarded ad, closed or its reward earned) the owner makes a fresh one.
//
// Events: OnAdLoaded when a load completes, OnUserEarnedReward when the player has earned
// a rewarded ad's reward, OnAdClosed when a shown full-screen ad is closed. Listeners run
// on the main thread in the order they subscribed; the object stays alive while its
// listeners run, even when one of them drops the last reference to it. Objects are made
// with std::make_shared (the events rely on shared_from_this).

#include "services/AdTypes.h"

#include <functional>
#include <memory>
#include <vector>

class AdObject : public std::enable_shared_from_this<AdObject> {
public:
    explicit AdObject(AdFormat format) : m_format(format) {}
    virtual ~AdObject() = default;
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    /// Starts loading with a default request (no targeting options).
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    /// Shows a loaded ad; does nothing otherwise.
    virtual void Show() = 0;

    AdFormat Format() const { return m_format; }

    void SubscribeLoaded(std::function<void()> listener) { m_loaded.push_back(std::move(listener)); }
    void SubscribeEarnedReward(std::function<void(const AdReward&)> listener)
    {
        m_earned.push_back(std::move(listener));
    }
    void SubscribeClosed(std::function<void()> listener) { m_closed.push_back(std::move(listener)); }

protected:
    void FireLoaded();
    void FireEarnedReward(const AdReward& reward);
    void FireClosed();

private:
    AdFormat m_format;
    std::vector<std::function<void()>> m_loaded;
    std::vector<std::function<void(const AdReward&)>> m_earned;
    std::vector<std::function<void()>> m_closed;
};
