#include "engine/profile/ProfileFile.h"

#include <memory>

#include "core/log/Log.h"
#include "core/util/StringConversion.h"

namespace Morva::Profile {

bool ProfileFile::write(const std::wstring& path,
                        const std::function<bool(core::util::XMLNode*)>& writeElements) const {
    using namespace core::util;
    // A document embeds a large memory pool: keep it off the stack.
    auto doc = std::make_unique<XMLDocument>();
    createXMLDoc(*doc, XMLFileInfo{type, version});
    XMLNode* root = doc->first_node(rootElementName);
    if (root == nullptr || !writeElements(root)) {
        MORVA_LOG_WARNING(writeLocation, "Error converting " << type << " as XML document before saving: "
                                                             << convertWStringToString(path));
        return false;
    }
    if (!writeXMLDocToFile(*doc, path)) {
        MORVA_LOG_WARNING(writeLocation, "Error saving " << type << " as XML: " << convertWStringToString(path));
        return false;
    }
    return true;
}

bool ProfileFile::open(const std::wstring& path, core::util::XMLDocument& doc, core::util::XMLTextBuffer& buffer,
                       int& versionFound) const {
    using namespace core::util;
    if (!readXMLDocFromFile(doc, path, buffer)) {
        MORVA_LOG_WARNING(readLocation, "Error reading XML file: " << convertWStringToString(path));
        return false;
    }
    XMLFileInfo info;
    if (!readXMLDocTypeAndVersion(doc, info)) {
        MORVA_LOG_WARNING(readLocation, "File info missing: " << convertWStringToString(path));
        return false;
    }
    if (info.type != type) {
        MORVA_LOG_WARNING(readLocation,
                          "Wrong file Type: " << info.type << " found in: " << convertWStringToString(path));
        return false;
    }
    versionFound = info.version;
    return true;
}

}  // namespace Morva::Profile
