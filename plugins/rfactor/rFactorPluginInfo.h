#pragma once

#include "plugins/rfactor/PluginObjectInfo.h"

namespace Plugin::RFactor {

// The description of the plug-in's one object type; one program-wide object, which the host
// never frees.
class rFactorPluginInfo final : public PluginObjectInfo {
public:
    static rFactorPluginInfo& instance();

    void* deletingDestructor(unsigned int flags) override;
    const char* GetName() const override;
    const char* GetFullName() const override;
    const char* GetDesc() const override;
    unsigned int GetType() const override;
    const char* GetSubType() const override;
    unsigned int GetVersion() const override;
    // A new, inactive rFactorPlugin.
    void* Create() const override;
};

}  // namespace Plugin::RFactor
