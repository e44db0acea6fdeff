#pragma once

#include <memory>
#include <string>

#include <rapidxml/rapidxml.hpp>

#include "core/util/XMLFileInfo.h"

// Helpers for the system's XML files: a declaration and the root element
// "Pelto_Systems_Save_File" with a type and a version, holding typed child elements.
// They never throw: a failure is a false result and one log line.
namespace core::util {

using XMLDocument = rapidxml::xml_document<char>;
using XMLNode = rapidxml::xml_node<char>;
// The text a document read from a file was parsed from; it must outlive the document.
using XMLTextBuffer = std::unique_ptr<char[]>;

// The description texts are held in arrays of this many elements (256 characters and 0).
constexpr std::size_t descriptionSize = 257;

extern const char* const rootElementName;

bool createXMLDoc(XMLDocument& doc, const XMLFileInfo& info);
bool readXMLDocTypeAndVersion(const XMLDocument& doc, XMLFileInfo& info);
// A relative path is taken against the executable's folder. On success the document
// refers into buffer; on failure buffer is empty and the document is cleared.
bool readXMLDocFromFile(XMLDocument& doc, const std::wstring& path, XMLTextBuffer& buffer);
// Parses a text read from the path as readXMLDocFromFile does.
bool parseXMLDoc(XMLDocument& doc, const std::string& text, const std::wstring& path, XMLTextBuffer& buffer);
// Prints the document into a temporary file beside the path and then replaces the file,
// so that a failure leaves the previous file whole.
bool writeXMLDocToFile(const XMLDocument& doc, const std::wstring& path);

bool writeIntElementNode(XMLNode* node, const char* name, int value);
bool writeBoolElementNode(XMLNode* node, const char* name, bool value);
bool writeFloatElementNode(XMLNode* node, const char* name, float value);
// Appends the element "description" holding the text in UTF-8.
bool writeWStringElementNode(XMLNode* node, const std::wstring& text);
// Appends the element name holding the text as it is (UTF-8).
bool writeStringElementNode(XMLNode* node, const char* name, const std::string& text);
bool appendCommentNode(XMLNode* node, const char* text);

// The first child element of that name, in [min, max]; out is unchanged on failure.
bool readIntElementNode(const XMLNode* node, const char* name, int& out, int min, int max);
// True exactly when the value reads as 1; out is false when the read fails.
bool readBoolElementNode(const XMLNode* node, const char* name, bool& out);
// A finite value is stored before the range test, so a value out of range is left in out.
bool readFloatElementNode(const XMLNode* node, const char* name, float& out, float min, float max);
// Reads "description": at most 256 characters, then the terminator.
bool readWStringElementNode(const XMLNode* node, wchar_t (&out)[descriptionSize]);

// The float text of the files: a standard stream's default format.
std::string formatFloat(float value);

}  // namespace core::util
