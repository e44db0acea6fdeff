// Any bytes as a profile document: both readers must neither crash nor leak.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/util/XMLHelpers.h"
#include "engine/profile/MorvaProfile_2.h"
#include "engine/profile/SourceProfile_1.h"

// Entry point for the fuzzer, which always returns 0. The input becomes a sized std::string, so
// embedded zero bytes stay in the text. A document that fails to parse ends the run early.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace core::util;
    auto doc = std::make_unique<XMLDocument>();
    XMLTextBuffer buffer;
    if (!parseXMLDoc(*doc, std::string(reinterpret_cast<const char*>(data), size), L"fuzz", buffer)) {
        return 0;
    }
    // Whatever first_node returns, including when no element has that name, goes unchecked into
    // both readers.
    const XMLNode* root = doc->first_node(rootElementName);
    auto source = std::make_unique<Source::Profile::SourceProfile_1>();
    source->readFromXMLDoc(root);
    Source::Profile::SourceProfile_1 copy;
    // Copying runs on whatever the source reader left behind, so clamping also sees partly read
    // profiles.
    Source::Profile::copySourceProfile(*source, copy);
    Morva::Profile::MorvaProfile_2 seat;
    seat.readFromXMLDoc(root);
    return 0;
}
