#include "core/util/XMLHelpers.h"

#include <rapidxml/rapidxml_print.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <locale>
#include <sstream>

#include "core/log/Log.h"
#include "core/matrix/Finite.h"
#include "core/util/FilePath.h"
#include "core/util/FileSystem.h"
#include "core/util/StringConversion.h"

namespace core::util {

const char* const rootElementName = "Pelto_Systems_Save_File";

namespace {

// The parser recurses once per element level; deeper documents are refused before parsing
// so that a crafted file cannot exhaust the stack. Profiles are three levels deep.
constexpr int maximumNesting = 256;

// Scans the markup for the deepest element nesting, stopping at the first 0 byte as the
// parser does. Returns the position where the limit is passed, or null.
const char* findExcessiveNesting(const char* text) {
    int depth = 0;
    const char* p = text;
    auto skipPast = [&p](const char* end) {
        const char* found = std::strstr(p, end);
        p = found != nullptr ? found + std::strlen(end) : p + std::strlen(p);
    };
    while (*p != 0) {
        if (*p != '<') {
            ++p;
            continue;
        }
        const char* start = p;
        if (std::strncmp(p, "<!--", 4) == 0) {
            p += 4;
            skipPast("-->");
        } else if (std::strncmp(p, "<![CDATA[", 9) == 0) {
            p += 9;
            skipPast("]]>");
        } else if (p[1] == '?') {
            p += 2;
            skipPast("?>");
        } else if (p[1] == '!') {
            p += 2;
            skipPast(">");
        } else if (p[1] == '/') {
            --depth;
            p += 2;
            skipPast(">");
        } else {
            ++p;
            char quote = 0;
            char previous = 0;
            while (*p != 0 && (quote != 0 || *p != '>')) {
                if (quote != 0) {
                    if (*p == quote) {
                        quote = 0;
                    }
                } else if (*p == '"' || *p == '\'') {
                    quote = *p;
                }
                previous = *p++;
            }
            if (*p == '>') {
                ++p;
            }
            if (previous != '/' && ++depth > maximumNesting) {
                return start;
            }
        }
    }
    return nullptr;
}

// Only the first child element of that name counts.
const XMLNode* findElement(const XMLNode* node, const char* name) {
    return node != nullptr ? node->first_node(name) : nullptr;
}

}  // namespace

std::string formatFloat(float value) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << value;
    return text.str();
}

bool createXMLDoc(XMLDocument& doc, const XMLFileInfo& info) {
    XMLNode* declaration = doc.allocate_node(rapidxml::node_declaration);
    declaration->append_attribute(doc.allocate_attribute("version", "1.0"));
    declaration->append_attribute(doc.allocate_attribute("encoding", "UTF-8"));
    doc.append_node(declaration);
    XMLNode* root = doc.allocate_node(rapidxml::node_element, rootElementName);
    root->append_attribute(doc.allocate_attribute("type", doc.allocate_string(info.type.c_str())));
    const std::string version = std::to_string(info.version);
    root->append_attribute(doc.allocate_attribute("version", doc.allocate_string(version.c_str())));
    doc.append_node(root);
    return true;
}

bool readXMLDocTypeAndVersion(const XMLDocument& doc, XMLFileInfo& info) {
    const XMLNode* root = doc.first_node(rootElementName);
    if (root == nullptr) {
        return false;
    }
    const auto* type = root->first_attribute("type");
    const auto* version = root->first_attribute("version");
    if (type == nullptr || version == nullptr) {
        return false;
    }
    errno = 0;
    const long number = std::strtol(version->value(), nullptr, 10);
    if (errno == ERANGE || number <= 0 || number > INT32_MAX) {
        return false;
    }
    info.type = type->value();
    info.version = static_cast<std::int32_t>(number);
    return true;
}

bool readXMLDocFromFile(XMLDocument& doc, const std::wstring& path, XMLTextBuffer& buffer) {
    buffer.reset();
    doc.clear();
    const std::wstring absolute = makeAbsolutePath(FilePath(path).toWString());
    std::string contents;
    if (!readFileContents(absolute, contents)) {
        MORVA_LOG_WARNING("core::util::readXMLDocFromFile",
                          "Error opening input file stream for path: " << convertWStringToString(absolute));
        return false;
    }
    return parseXMLDoc(doc, contents, absolute, buffer);
}

bool parseXMLDoc(XMLDocument& doc, const std::string& contents, const std::wstring& path, XMLTextBuffer& buffer) {
    buffer.reset();
    doc.clear();
    XMLTextBuffer text(new char[contents.size() + 1]);
    std::memcpy(text.get(), contents.data(), contents.size());
    text[contents.size()] = 0;
    const char* errorText = nullptr;
    const char* errorPosition = nullptr;
    if (const char* deep = findExcessiveNesting(text.get())) {
        errorText = "elements nested too deeply";
        errorPosition = deep;
    } else {
        try {
            doc.parse<rapidxml::parse_default>(text.get());
        } catch (const rapidxml::parse_error& error) {
            errorText = error.what();
            errorPosition = error.where<char>();
        }
    }
    if (errorText != nullptr) {
        MORVA_LOG_WARNING("core::util::readXMLDocFromFile",
                          "Error parsing XML file: " << convertWStringToString(path) << " :" << errorText << " :"
                                                     << (errorPosition ? errorPosition : ""));
        doc.clear();
        return false;
    }
    buffer = std::move(text);
    return true;
}

bool writeXMLDocToFile(const XMLDocument& doc, const std::wstring& path) {
    const std::wstring absolute = makeAbsolutePath(FilePath(path).toWString());
    std::string text;
    rapidxml::print(std::back_inserter(text), doc);
    switch (replaceFileContents(absolute, text)) {
        case FileWriteResult::ok:
            return true;
        case FileWriteResult::openFailed:
            MORVA_LOG_WARNING("core::util::writeXMLDocToFile",
                              "Error opening output file stream for path: " << convertWStringToString(absolute));
            return false;
        case FileWriteResult::writeFailed:
            break;
    }
    MORVA_LOG_WARNING("core::util::writeXMLDocToFile",
                      "Writing failed for XML file : " << convertWStringToString(absolute));
    return false;
}

bool writeStringElementNode(XMLNode* node, const char* name, const std::string& text) {
    XMLDocument* doc = node->document();
    node->append_node(doc->allocate_node(rapidxml::node_element, doc->allocate_string(name),
                                         doc->allocate_string(text.c_str(), text.size()), 0, text.size()));
    return true;
}

bool writeIntElementNode(XMLNode* node, const char* name, int value) {
    return writeStringElementNode(node, name, std::to_string(value));
}

bool writeBoolElementNode(XMLNode* node, const char* name, bool value) {
    return writeIntElementNode(node, name, value ? 1 : 0);
}

bool writeFloatElementNode(XMLNode* node, const char* name, float value) {
    return writeStringElementNode(node, name, formatFloat(value));
}

bool writeWStringElementNode(XMLNode* node, const std::wstring& text) {
    return writeStringElementNode(node, "description", wstringToUTF8(text));
}

bool appendCommentNode(XMLNode* node, const char* text) {
    XMLDocument* doc = node->document();
    node->append_node(doc->allocate_node(rapidxml::node_comment, nullptr, doc->allocate_string(text)));
    return true;
}

bool readIntElementNode(const XMLNode* node, const char* name, int& out, int min, int max) {
    const XMLNode* element = findElement(node, name);
    if (element == nullptr) {
        MORVA_LOG_WARNING("core::util::readIntElementNode", "Missing field: " << name);
        return false;
    }
    errno = 0;
    const long value = std::strtol(element->value(), nullptr, 10);
    if (errno == ERANGE || value < min || value > max) {
        MORVA_LOG_WARNING("core::util::readIntElementNode",
                          "Field: " << name << " out of range [ " << min << "  " << max << " ] ");
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool readBoolElementNode(const XMLNode* node, const char* name, bool& out) {
    int value = 0;
    const bool good = readIntElementNode(node, name, value, 0, 1);
    out = good && value == 1;
    return good;
}

bool readFloatElementNode(const XMLNode* node, const char* name, float& out, float min, float max) {
    const XMLNode* element = findElement(node, name);
    if (element == nullptr) {
        MORVA_LOG_WARNING("core::util::readFloatElementNode", "Missing field: " << name);
        return false;
    }
    errno = 0;
    const double value = std::strtod(element->value(), nullptr);
    // "nan" and "inf" convert too; like values beyond the float range they are refused.
    const bool converted = errno != ERANGE && core::matrix::fitsInFloat(value);
    if (converted) {
        out = static_cast<float>(value);
    }
    if (!converted || out < min || out > max) {
        MORVA_LOG_WARNING("core::util::readFloatElementNode",
                          "Field: " << name << " out of range [ " << min << "  " << max << " ] ");
        return false;
    }
    return true;
}

bool readWStringElementNode(const XMLNode* node, wchar_t (&out)[descriptionSize]) {
    const XMLNode* element = findElement(node, "description");
    if (element == nullptr) {
        MORVA_LOG_WARNING("core::util::readWStringElementNode", "Missing field: "
                                                                    << "description");
        return false;
    }
    const std::wstring text = truncateWString(utf8ToWString(element->value()), descriptionSize - 1);
    std::wmemcpy(out, text.c_str(), text.size());
    out[text.size()] = 0;
    return true;
}

}  // namespace core::util
