// Any bytes as an XML file: parsing and reading typed elements must neither crash nor
// leak.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/util/XMLHelpers.h"

// Parses any byte sequence as a document. Input that fails to parse ends the run at once;
// otherwise the root frame is read and every top-level node goes through each typed reader.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace core::util;
    auto doc = std::make_unique<XMLDocument>();
    XMLTextBuffer buffer;
    // The fuzz bytes are copied into a std::string, so no terminator is needed in the input.
    if (!parseXMLDoc(*doc, std::string(reinterpret_cast<const char*>(data), size), L"fuzz", buffer)) {
        return 0;
    }
    XMLFileInfo info;
    readXMLDocTypeAndVersion(*doc, info);
    for (const XMLNode* node = doc->first_node(); node != nullptr; node = node->next_sibling()) {
        int i = 0;
        float f = 0;
        bool b = false;
        // A buffer of descriptionSize wide characters, which readWStringElementNode fills.
        wchar_t text[descriptionSize];
        readIntElementNode(node, "a", i, -5, 5);
        readFloatElementNode(node, "a", f, -5, 5);
        readBoolElementNode(node, "a", b);
        readWStringElementNode(node, text);
    }
    return 0;
}
