#pragma once
// Told by a Transform whenever its world matrix goes stale: the node or one of its parents
// moved, turned, scaled or was re-parented. Lets a component that caches world data (a
// collider's volume) learn of a change when it happens instead of asking every frame.
// A transform links its listeners through them, so a node without any pays one pointer
// test per change.

namespace engine {

class Transform;

class TransformListener {
public:
    virtual ~TransformListener() = default;
    virtual void OnWorldChanged() = 0;

private:
    friend class Transform;

    TransformListener* m_nextListener = nullptr;
};

} // namespace engine
