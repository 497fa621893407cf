// Which GL renderers draw on the processor, where the window goes without multisampling.

#include "render/MultisampleTarget.h"

#include <gtest/gtest.h>

namespace {

TEST(MultisampleTargetRenderer, SoftwareRasterisersAreToldFromGraphicsDrivers)
{
    struct Case {
        const char* renderer;
        bool software;
    };
    // One of the graphics drivers names LLVM just as llvmpipe does, so that word alone must not
    // count as software. Upper and lower case both occur in the software names, and an empty name
    // counts as not software.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"Mesa DRI Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"Software Rasterizer", true},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(render::MultisampleTarget::SoftwareRenderer(c.renderer), c.software) << c.renderer;
    }
}

} // namespace
