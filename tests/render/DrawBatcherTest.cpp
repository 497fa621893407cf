// Batching of the world's shapes into instanced draws, without a GPU: meshes are only keys.

#include "render/DrawBatcher.h"
#include "render/GpuMesh.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace {

using render::DrawBatcher;
using render::GpuMesh;

// The range [first, first + count) indexes the batcher's instance list: {&sphere, 3, 2} means that
// instances 3 and 4 are drawn with the sphere.
struct Expected {
    const GpuMesh* mesh;
    size_t first;
    size_t count;
};

// Each shape's red channel tells which shape it was, so the instance order can be read back.
DrawBatcher::Shape ShapeOf(const GpuMesh& mesh, int id)
{
    return DrawBatcher::Shape{&mesh, glm::translate(engine::Mat4(1.0f), engine::Vec3(static_cast<float>(id), 0, 0)),
                              engine::Color(static_cast<float>(id), 1.0f, 1.0f, 1.0f), 0.0f};
}

std::vector<int> InstanceIds(const DrawBatcher& batcher)
{
    std::vector<int> ids;
    for (const render::Instance& instance : batcher.Instances()) {
        ids.push_back(static_cast<int>(instance.color.r));
    }
    return ids;
}

void ExpectBatches(const DrawBatcher& batcher, const std::vector<Expected>& expected)
{
    // A wrong size ends this helper before the loop could index past the batches. An ASSERT
    // returns only from the function it stands in, so the calling test still runs on.
    ASSERT_EQ(batcher.Batches().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(batcher.Batches()[i].mesh, expected[i].mesh) << "batch " << i;
        EXPECT_EQ(batcher.Batches()[i].first, expected[i].first) << "batch " << i;
        EXPECT_EQ(batcher.Batches()[i].count, expected[i].count) << "batch " << i;
    }
}

// gtest builds a new fixture for each test, so no batches carry over from one to the next. Meshes
// are told apart by address, which is why three default-made ones are enough.
class DrawBatcherTest : public ::testing::Test {
protected:
    GpuMesh box;
    GpuMesh sphere;
    GpuMesh plane;
    DrawBatcher batcher;
    const engine::Mat4 identity{1.0f};
};

TEST_F(DrawBatcherTest, GroupsOpaqueShapesByMeshInFirstSeenOrderKeepingOrderWithinAMesh)
{
    // Boxes are seen first (0, 2, 5), then spheres (1, 4), then the plane (3). The batches
    // therefore start at 0, 0 + 3 = 3 and 3 + 2 = 5.
    batcher.AddGrouped({ShapeOf(box, 0), ShapeOf(sphere, 1), ShapeOf(box, 2), ShapeOf(plane, 3), ShapeOf(sphere, 4),
                        ShapeOf(box, 5)},
                       identity);
    ExpectBatches(batcher, {{&box, 0, 3}, {&sphere, 3, 2}, {&plane, 5, 1}});
    EXPECT_EQ(InstanceIds(batcher), (std::vector<int>{0, 2, 5, 1, 4, 3}));
}

TEST_F(DrawBatcherTest, MergesOnlyNeighboursWhenTheOrderMatters)
{
    // Box 3 may not move up to join boxes 0 and 1, because it would then be drawn before sphere 2.
    // The box mesh gets a second batch instead.
    batcher.AddInOrder({ShapeOf(box, 0), ShapeOf(box, 1), ShapeOf(sphere, 2), ShapeOf(box, 3)}, identity);
    ExpectBatches(batcher, {{&box, 0, 2}, {&sphere, 2, 1}, {&box, 3, 1}});
    EXPECT_EQ(InstanceIds(batcher), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(DrawBatcherTest, BatchesOfTwoPassesAreNeverMerged)
{
    // The blended pass draws without depth writes: its first box must not join the opaque boxes.
    batcher.AddGrouped({ShapeOf(sphere, 0), ShapeOf(box, 1)}, identity);
    // Both calls append to the same lists, so the new batch starts at instance 2. Its mesh equals
    // that of the batch just before it, the one place where merging neighbours could reach across
    // the passes.
    batcher.AddInOrder({ShapeOf(box, 2), ShapeOf(box, 3)}, identity);
    ExpectBatches(batcher, {{&sphere, 0, 1}, {&box, 1, 1}, {&box, 2, 2}});
}

TEST_F(DrawBatcherTest, ClearStartsAFreshFrameAndEmptyPassesAddNothing)
{
    batcher.AddGrouped({ShapeOf(box, 0), ShapeOf(sphere, 1)}, identity);
    batcher.Clear();
    batcher.AddGrouped({}, identity);
    batcher.AddInOrder({}, identity);
    EXPECT_TRUE(batcher.Batches().empty());
    EXPECT_TRUE(batcher.Instances().empty());
    batcher.AddGrouped({ShapeOf(plane, 7)}, identity);
    ExpectBatches(batcher, {{&plane, 0, 1}});
    EXPECT_EQ(InstanceIds(batcher), (std::vector<int>{7}));
}

TEST(DrawBatcherInstanceTest, CarriesTheClipTransformTheNormalMatrixAndTheColour)
{
    // A turned, unevenly scaled and moved shape seen through a perspective camera.
    const engine::Mat4 model = glm::scale(glm::rotate(glm::translate(engine::Mat4(1.0f), engine::Vec3(3, -1, 2)),
                                                      0.7f, glm::normalize(engine::Vec3(1, 2, 0.5f))),
                                          engine::Vec3(4.0f, 0.5f, 2.0f));
    const engine::Mat4 viewProjection =
        glm::perspective(0.9f, 0.5625f, 0.1f, 100.0f) *
        glm::lookAt(engine::Vec3(0, 8, -12), engine::Vec3(0, 0, 0), engine::Vec3(0, 1, 0));
    GpuMesh mesh;
    const engine::Color colour(0.2f, 0.4f, 0.6f, 0.5f);
    const render::Instance instance = DrawBatcher::MakeInstance({&mesh, model, colour, 0.0f}, viewProjection);

    const engine::Vec4 corner(0.5f, -0.5f, 0.5f, 1.0f);
    const engine::Vec4 expected = viewProjection * (model * corner);
    const engine::Vec4 actual = instance.mvp * corner;
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "component " << i;
    }
    // A face's normal stays square to the face after the uneven scale; the model matrix
    // itself would tilt it.
    const engine::Vec3 normal = glm::normalize(instance.normalMatrix * engine::Vec3(1, 1, 0));
    // Both directions lie in the face whose normal is (1, 1, 0). Scaled by 4 and 0.5, the first
    // becomes (4, -0.5, 0). The normal scaled the same way, (4, 0.5, 0), gives a dot product of
    // 15.75 with it, while the inverse scale, (0.25, 2, 0), gives 1 - 1 = 0.
    for (const engine::Vec3& along : {engine::Vec3(1, -1, 0), engine::Vec3(0, 0, 1)}) {
        // The 3x3 part leaves out the translation, which must not shift a direction.
        const engine::Vec3 tangent = glm::mat3(model) * along;
        EXPECT_NEAR(glm::dot(normal, glm::normalize(tangent)), 0.0f, 1e-5f);
    }
    EXPECT_EQ(instance.color, colour);
}

} // namespace
