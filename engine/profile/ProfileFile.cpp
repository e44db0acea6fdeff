/*
 * Writes and opens the typed, versioned XML profile files. write builds a document with the file
 * info, hands its root element to a callback and saves it. open parses the file and checks the
 * stored file info and type, leaving the version in Opened for the caller to judge.
 */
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
    // A missing root element, or a callback that returns false, stops the save before anything
    // reaches the disk.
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

const core::util::XMLNode* ProfileFile::Opened::root() const {
    return doc->first_node(core::util::rootElementName);
}

bool ProfileFile::open(const std::wstring& path, Opened& opened) const {
    using namespace core::util;
    opened.doc = std::make_unique<XMLDocument>();
    // The parsed nodes point into opened.buffer, so the buffer must live as long as the document.
    if (!readXMLDocFromFile(*opened.doc, path, opened.buffer)) {
        MORVA_LOG_WARNING(readLocation, "Error reading XML file: " << convertWStringToString(path));
        return false;
    }
    XMLFileInfo info;
    if (!readXMLDocTypeAndVersion(*opened.doc, info)) {
        MORVA_LOG_WARNING(readLocation, "File info missing: " << convertWStringToString(path));
        return false;
    }
    if (info.type != type) {
        MORVA_LOG_WARNING(readLocation,
                          "Wrong file Type: " << info.type << " found in: " << convertWStringToString(path));
        return false;
    }
    opened.version = info.version;
    return true;
}

}  // namespace Morva::Profile
