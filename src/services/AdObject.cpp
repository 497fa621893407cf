#include "services/AdObject.h"

namespace {

/// Runs a copy of `listeners`, so a listener may subscribe more or drop the object.
template <typename... Args>
void Fire(const std::vector<std::function<void(Args...)>>& listeners, const Args&... args)
{
    std::vector<std::function<void(Args...)>> snapshot = listeners;
    for (const auto& listener : snapshot) {
        listener(args...);
    }
}

} // namespace

void AdObject::FireLoaded()
{
    std::shared_ptr<AdObject> keepAlive = shared_from_this();
    Fire(m_loaded);
}

void AdObject::FireEarnedReward(const AdReward& reward)
{
    std::shared_ptr<AdObject> keepAlive = shared_from_this();
    Fire<const AdReward&>(m_earned, reward);
}

void AdObject::FireClosed()
{
    std::shared_ptr<AdObject> keepAlive = shared_from_this();
    Fire(m_closed);
}
