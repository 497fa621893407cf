#pragma once
// A limit of costly makings a frame, such as images read from their files or texts
// rendered: Take() says whether one more fits in this frame; what does not fit waits for
// a later one. A limit of 0 lets everything through.

namespace render {

class FrameBudget {
public:
    void SetLimit(int perFrame) { m_limit = perFrame; }
    /// Starts a frame's count.
    void BeginFrame()
    {
        m_used = 0;
        m_refused = false;
    }
    /// Counts one making; false (and it waits) when this frame's limit is reached.
    bool Take()
    {
        if (m_limit > 0 && m_used >= m_limit) {
            m_refused = true;
            return false;
        }
        ++m_used;
        return true;
    }
    /// Whether something was refused in this frame.
    bool Refused() const { return m_refused; }

private:
    int m_limit = 0;
    int m_used = 0;
    bool m_refused = false;
};

} // namespace render
