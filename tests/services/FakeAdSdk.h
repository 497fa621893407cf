#pragma once
// An advertising SDK for tests that records every call and lets the test decide when an
// ad finishes loading and which events it reports.

#include "services/AdObject.h"
#include "services/AdSdk.h"

#include <memory>
#include <string>
#include <vector>

class FakeAd : public AdObject {
public:
    FakeAd(AdFormat format, std::string unit) : AdObject(format), unitId(std::move(unit)) {}

    void Load() override { ++loads; }
    bool IsLoaded() const override { return loaded; }
    void Show() override { ++shows; }

    void CompleteLoad()
    {
        loaded = true;
        FireLoaded();
    }
    void EarnReward() { FireEarnedReward(AdReward{"Coins", 5.0}); }
    void Close() { FireClosed(); }

    std::string unitId;
    int loads = 0;
    int shows = 0;
    bool loaded = false;
};

/// Shared with the test, so the test still reads it after the manager has taken the SDK.
struct FakeAdLedger {
    int initializations = 0;
    std::vector<std::shared_ptr<FakeAd>> created;

    int Count(AdFormat format) const
    {
        int count = 0;
        for (const auto& ad : created) {
            count += ad->Format() == format ? 1 : 0;
        }
        return count;
    }
    std::shared_ptr<FakeAd> Last(AdFormat format) const
    {
        for (auto it = created.rbegin(); it != created.rend(); ++it) {
            if ((*it)->Format() == format) {
                return *it;
            }
        }
        return nullptr;
    }
};

class FakeAdSdk : public AdSdk {
public:
    explicit FakeAdSdk(std::shared_ptr<FakeAdLedger> ledger) : m_ledger(std::move(ledger)) {}

    void Initialize(std::function<void()> onComplete) override
    {
        ++m_ledger->initializations;
        onComplete();
    }
    std::shared_ptr<AdObject> CreateAd(AdFormat format, const std::string& unitId) override
    {
        auto ad = std::make_shared<FakeAd>(format, unitId);
        m_ledger->created.push_back(ad);
        return ad;
    }

private:
    std::shared_ptr<FakeAdLedger> m_ledger;
};
