/*
 * Maps a back end value to a new SDK object, falling back to the one without ads.
 */
#include "services/AdSdk.h"

#include "services/NoneAdSdk.h"
#include "services/TestAdSdk.h"

std::unique_ptr<AdSdk> AdSdk::Create(AdBackend backend)
{
    switch (backend) {
    case AdBackend::Test:
        return std::make_unique<TestAdSdk>();
    case AdBackend::None:
        break;
    }
    return std::make_unique<NoneAdSdk>();
}
