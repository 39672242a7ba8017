#pragma once

namespace vellmoor {

/// What the advert hub asks of every slot when it suspends, resumes or stops them all.
class AdSlot {
public:
    virtual ~AdSlot() = default;

    virtual void _chudan() = 0;
    virtual void _onActive() = 0;
    virtual void _stop() = 0;
};

} // namespace vellmoor
