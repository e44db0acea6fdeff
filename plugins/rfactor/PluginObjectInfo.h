#pragma once

// rFactor's description of a plug-in object, as the host (an MSVC program) calls it through
// the vtable. Slot 0 is MSVC's deleting destructor with its flags word (no virtual
// destructor: g++ would give it two slots); the other slots take no argument.

namespace Plugin::RFactor {

class PluginObjectInfo {
public:
    // Slot 0. Bit 0 of flags: free the object's memory after destroying it.
    virtual void* deletingDestructor(unsigned int flags) = 0;
    virtual const char* GetName() const = 0;
    virtual const char* GetFullName() const = 0;
    virtual const char* GetDesc() const = 0;
    virtual unsigned int GetType() const = 0;
    virtual const char* GetSubType() const = 0;
    virtual unsigned int GetVersion() const = 0;
    // Slot 7: a new plug-in object, owned by the host from then on.
    virtual void* Create() const = 0;

protected:
    PluginObjectInfo() = default;
    ~PluginObjectInfo() = default;
};

}  // namespace Plugin::RFactor
