/*
 * Defines the source profile: three force groups with per-axis multipliers and equalizer bands,
 * three effect blocks named 4, 4_1 and 4_2, a list of controller axes, and a network address and
 * port. Element names are built from a base, a group number and indices; every field is written
 * under them and read back with ranges onto defaults. The effect blocks are read all-or-nothing
 * into temporaries and depend on the capabilities of the simid read before them. Copying clamps
 * every float into a range, and the file reader accepts only version 1, replacing the caller's
 * profile only on success.
 */
#include "engine/profile/SourceProfile_1.h"

#include <cstdlib>
#include <memory>

#include "core/log/Log.h"
#include "core/util/StringConversion.h"
#include "engine/profile/ProfileFile.h"
#include "engine/profile/ProfileValues.h"
#include "sources/factory/SourceIds.h"

namespace Source::Profile {

using Morva::Profile::clampValue;
using namespace core::util;

namespace {

constexpr int fileVersion = 1;
const Morva::Profile::ProfileFile profileFile{"Source Profile", fileVersion,
                                              "Source::Profile::writeSourceProfileToFile",
                                              "Source::Profile::readSourceProfileFromFile"};
const wchar_t* const defaultDescription = L"Default Source Profile. Should be edited before use.";
// Written as a comment before each group's elements; index g - 1 for group numbers 1 to 3.
const char* const groupComments[3] = {"Trajectory", "Handling", "Attitude"};
const char* const axisListName = "input_4_2";

// Ranges, inclusive.
constexpr float mixMinimum = 0.0f, mixMaximum = 20.0f;
constexpr float boostMinimum = 0.01f, boostMaximum = 100.0f;
constexpr float unitMinimum = 0.0f, unitMaximum = 1.0f;
// Used only by copySourceProfile, so a copy caps dz_4_2 at 0.9 while reading accepts up to 1.0.
constexpr float deadZoneCopyMaximum = 0.9f;
// Device names are stored cut to this many characters.
constexpr std::size_t axisNameLength = 20;

// True when the source's capability bits include CAPABILITY_EFFECTS.
bool hasEffects(std::int32_t simid) {
    return (Source::getSourceCapabilities(simid) & CAPABILITY_EFFECTS) != 0;
}

// Needs only operator== of the element type, so it serves for floats, bytes and ForceGroup alike;
// a NaN element makes the arrays unequal.
template <typename T, std::size_t N>
bool equalArrays(const T (&a)[N], const T (&b)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (!(a[i] == b[i])) {
            return false;
        }
    }
    return true;
}

// Band comes before axis in the name: equalizerName(1, 3, 0) builds "equalizer_1_3" and then
// "equalizer_1_3_0".
std::string equalizerName(int g, int band, int axis) {
    return makeElementName(makeElementName("equalizer", g, band).c_str(), axis);
}

}  // namespace

// For example makeElementName("enabled", 2) gives "enabled_2".
std::string makeElementName(const char* base, int g) {
    return std::string(base) + "_" + std::to_string(g);
}

std::string makeElementName(const char* base, int g, int k) {
    return makeElementName(base, g) + "_" + std::to_string(k);
}

// Every equalizer gain and both multipliers of each axis start at 1.0.
ForceGroup::ForceGroup() {
    for (auto& band : equalizer) {
        for (float& gain : band) {
            gain = 1.0f;
        }
    }
    for (int a = 0; a < axisCount; ++a) {
        multiplier_pos[a] = 1.0f;
        multiplier_neg[a] = 1.0f;
    }
}

// Equalizer rows are compared band by band; all floats compare exactly.
bool ForceGroup::operator==(const ForceGroup& o) const {
    for (int b = 0; b < bandCount; ++b) {
        if (!equalArrays(equalizer[b], o.equalizer[b])) {
            return false;
        }
    }
    return enabled == o.enabled && mixfactor == o.mixfactor && boost == o.boost && z_mixfactor == o.z_mixfactor &&
           equalArrays(multiplier_pos, o.multiplier_pos) && equalArrays(multiplier_neg, o.multiplier_neg);
}

SourceProfile_1::SourceProfile_1() {
    setDefault();
}

// readFromXMLDoc calls this first, so every element that is missing or fails keeps the value set
// here.
void SourceProfile_1::setDefault() {
    Morva::Profile::setDescription(description, defaultDescription);
    simid = 0;
    for (auto& group : groups) {
        group = ForceGroup();
    }
    enabled_4 = false;
    mixfactor_4 = 1.0f;
    boost_4 = 1.0f;
    z_mixfactor_4 = 0.25f;
    enabled_4_1 = false;
    mixfactor_4_1 = 1.0f;
    boost_4_1 = 1.0f;
    enabled_4_2 = false;
    max_4_2 = 1.0f;
    dz_4_2 = 0.05f;
    axes.clear();
    port = 10001;
    address[0] = 127;
    address[1] = 0;
    address[2] = 0;
    address[3] = 1;
}

// The axes compare without their names, since DInputAxisSelection's operator== ignores them.
bool SourceProfile_1::operator==(const SourceProfile_1& o) const {
    return Morva::Profile::equalDescriptions(description, o.description) && simid == o.simid &&
           equalArrays(groups, o.groups) && enabled_4 == o.enabled_4 && mixfactor_4 == o.mixfactor_4 &&
           boost_4 == o.boost_4 && z_mixfactor_4 == o.z_mixfactor_4 && enabled_4_1 == o.enabled_4_1 &&
           mixfactor_4_1 == o.mixfactor_4_1 && boost_4_1 == o.boost_4_1 && enabled_4_2 == o.enabled_4_2 &&
           max_4_2 == o.max_4_2 && dz_4_2 == o.dz_4_2 && axes == o.axes && port == o.port &&
           equalArrays(address, o.address);
}

bool SourceProfile_1::writeToXMLDoc(XMLNode* root) const {
    writeWStringElementNode(root, description);
    writeIntElementNode(root, "simid", simid);
    // Group numbers in element names run from 1 to 3 while the array index runs from 0, so
    // groups[0] is written as enabled_1, mixfactor_1 and so on.
    for (int g = 1; g <= 3; ++g) {
        const ForceGroup& group = groups[g - 1];
        appendCommentNode(root, groupComments[g - 1]);
        writeBoolElementNode(root, makeElementName("enabled", g).c_str(), group.enabled);
        writeFloatElementNode(root, makeElementName("mixfactor", g).c_str(), group.mixfactor);
        writeFloatElementNode(root, makeElementName("z_mixfactor", g).c_str(), group.z_mixfactor);
        writeFloatElementNode(root, makeElementName("boost", g).c_str(), group.boost);
        for (int a = 0; a < axisCount; ++a) {
            // Axes are numbered from 0, so the first positive multiplier of group 2 is
            // multiplier_pos_2_0.
            writeFloatElementNode(root, makeElementName("multiplier_pos", g, a).c_str(), group.multiplier_pos[a]);
            writeFloatElementNode(root, makeElementName("multiplier_neg", g, a).c_str(), group.multiplier_neg[a]);
            for (int b = 0; b < bandCount; ++b) {
                writeFloatElementNode(root, equalizerName(g, b, a).c_str(), group.equalizer[b][a]);
            }
        }
    }
    appendCommentNode(root, "Effects");
    writeBoolElementNode(root, "enabled_4", enabled_4);
    writeFloatElementNode(root, "mixfactor_4", mixfactor_4);
    writeFloatElementNode(root, "z_mixfactor_4", z_mixfactor_4);
    writeFloatElementNode(root, "boost_4", boost_4);
    writeBoolElementNode(root, "enabled_4_1", enabled_4_1);
    writeFloatElementNode(root, "mixfactor_4_1", mixfactor_4_1);
    writeFloatElementNode(root, "boost_4_1", boost_4_1);
    writeBoolElementNode(root, "enabled_4_2", enabled_4_2);
    writeFloatElementNode(root, "max_4_2", max_4_2);
    writeFloatElementNode(root, "dz_4_2", dz_4_2);
    // The list element is written even when axes is empty, which readFromXMLDoc needs: a missing
    // list makes the whole 4_2 block fall back to its defaults.
    writeAxisSelectionToXMLDoc(root, axisListName, axes);
    for (int i = 0; i < 4; ++i) {
        // Address bytes go to address_1 through address_4.
        writeIntElementNode(root, makeElementName("address", i + 1).c_str(), address[i]);
    }
    writeIntElementNode(root, "port", port);
    return true;
}

bool SourceProfile_1::writeAxisSelectionToXMLDoc(XMLNode* root, const char* name,
                                                 const std::vector<core::DInput::DInputAxisSelection>& axes) {
    XMLDocument* doc = root->document();
    // The element name is copied into the document's own memory with allocate_string, since
    // rapidxml nodes keep only a pointer to their name.
    XMLNode* list = doc->allocate_node(rapidxml::node_element, doc->allocate_string(name));
    root->append_node(list);
    for (const auto& axis : axes) {
        // The format has no escape: a ';' in the name would split it, so it becomes a blank.
        std::wstring label = truncateWString(axis.name, axisNameLength);
        for (wchar_t& c : label) {
            if (c == L';') {
                c = L' ';
            }
        }
        // Each entry has seven ';'-separated fields in the order name, vendor, product, instance,
        // axis, range mode, invert, with no trailing separator, e.g. "Stick;1;2;0;3;2;1".
        const std::string text = wstringToUTF8(label) + ";" + std::to_string(axis.vendorId) + ";" +
                                 std::to_string(axis.productId) + ";" + std::to_string(axis.instance) + ";" +
                                 std::to_string(axis.axisIndex) + ";" + std::to_string(axis.rangeMode) + ";" +
                                 (axis.invert ? "1" : "0");
        writeStringElementNode(list, "axis", text);
    }
    return true;
}

bool SourceProfile_1::readAxisSelectionFromXMLDoc(const XMLNode* root, const char* name,
                                                  std::vector<core::DInput::DInputAxisSelection>& axes) {
    // Cleared first, so on any failure the caller gets an empty list.
    axes.clear();
    const XMLNode* list = root != nullptr ? root->first_node(name) : nullptr;
    if (list == nullptr) {
        return false;
    }
    // Every child of the list is taken as an entry, whatever its element name.
    for (const XMLNode* child = list->first_node(); child != nullptr; child = child->next_sibling()) {
        const std::wstring text = utf8ToWString(child->value());
        std::vector<std::wstring> fields;
        std::size_t start = 0;
        // Splits on ';' and keeps empty fields between adjacent separators: "a;;b" gives "a", ""
        // and "b". An empty text gives no fields and so fails the count check.
        while (start < text.size()) {
            const auto separator = text.find(L';', start);
            const auto end = separator == std::wstring::npos ? text.size() : separator;
            fields.push_back(text.substr(start, end - start));
            start = end + 1;
            if (separator != std::wstring::npos && start == text.size()) {
                break;  // a separator at the very end adds no field
            }
        }
        // One bad entry discards the entries already read as well.
        if (fields.size() != 7) {
            MORVA_LOG_WARNING("Source::Profile::SourceProfile_1::readAxisSelectionFromXMLDoc",
                              "Too many(few) elemets in axis description");
            axes.clear();
            return false;
        }
        auto number = [](const std::wstring& field) {
            // strtol parses base 10 and gives 0 for a field with no digits; the long is then
            // narrowed to 32 bits.
            return static_cast<std::int32_t>(std::strtol(convertWStringToString(field).c_str(), nullptr, 10));
        };
        core::DInput::DInputAxisSelection axis;
        // The name is taken as stored, with no further cut.
        axis.name = fields[0];
        axis.vendorId = number(fields[1]);
        axis.productId = number(fields[2]);
        axis.instance = number(fields[3]);
        axis.axisIndex = number(fields[4]);
        axis.rangeMode = number(fields[5]);
        // Only a field that parses to 1 sets invert; 0, 2 or text without digits leave it false.
        axis.invert = number(fields[6]) == 1;
        axes.push_back(axis);
    }
    return true;
}

bool SourceProfile_1::readFromXMLDoc(const XMLNode* root) {
    // Starting from defaults makes missing elements keep the values of setDefault rather than the
    // record's previous contents.
    setDefault();
    bool good = readWStringElementNode(root, description);
    // simid is read through a temporary and kept only when it lies in 0 to sourceIdCount - 1, so a
    // bad id leaves the default 0.
    int id = simid;
    if (readIntElementNode(root, "simid", id, 0, sourceIdCount - 1)) {
        simid = id;
    } else {
        good = false;
    }
    for (int g = 1; g <= 3; ++g) {
        ForceGroup& group = groups[g - 1];
        // Failed group and axis elements set good to false but never stop the loop; '&& good'
        // keeps each read evaluated.
        good = readBoolElementNode(root, makeElementName("enabled", g).c_str(), group.enabled) && good;
        good = readFloatElementNode(root, makeElementName("mixfactor", g).c_str(), group.mixfactor, mixMinimum,
                                    mixMaximum) &&
               good;
        good = readFloatElementNode(root, makeElementName("z_mixfactor", g).c_str(), group.z_mixfactor, mixMinimum,
                                    mixMaximum) &&
               good;
        good =
            readFloatElementNode(root, makeElementName("boost", g).c_str(), group.boost, boostMinimum, boostMaximum) &&
            good;
        for (int a = 0; a < axisCount; ++a) {
            good = readFloatElementNode(root, makeElementName("multiplier_pos", g, a).c_str(), group.multiplier_pos[a],
                                        mixMinimum, mixMaximum) &&
                   good;
            good = readFloatElementNode(root, makeElementName("multiplier_neg", g, a).c_str(), group.multiplier_neg[a],
                                        mixMinimum, mixMaximum) &&
                   good;
            for (int b = 0; b < bandCount; ++b) {
                // Equalizer gains share the boost range, 0.01 to 100.
                good = readFloatElementNode(root, equalizerName(g, b, a).c_str(), group.equalizer[b][a], boostMinimum,
                                            boostMaximum) &&
                       good;
            }
        }
    }

    // Taken after simid is read, so the effect defaults follow the id in the file, or id 0 when
    // that read failed.
    const bool effectsAllowed = hasEffects(simid);
    {
        bool on = false;
        // Block 4 is read into locals and applied only when all four elements were read; a failure
        // in any effect block leaves good unchanged.
        float mix = mixfactor_4, zMix = z_mixfactor_4, boost = boost_4;
        bool read = readBoolElementNode(root, "enabled_4", on);
        read = readFloatElementNode(root, "mixfactor_4", mix, mixMinimum, mixMaximum) && read;
        read = readFloatElementNode(root, "z_mixfactor_4", zMix, mixMinimum, mixMaximum) && read;
        read = readFloatElementNode(root, "boost_4", boost, boostMinimum, boostMaximum) && read;
        if (read) {
            enabled_4 = on, mixfactor_4 = mix, z_mixfactor_4 = zMix, boost_4 = boost;
        } else {
            // When block 4 is incomplete, its other values stay at the defaults and it is enabled
            // exactly when the source supports effects.
            enabled_4 = effectsAllowed;
        }
    }
    {
        bool on = false;
        float mix = mixfactor_4_1, boost = boost_4_1;
        bool read = readBoolElementNode(root, "enabled_4_1", on);
        read = readFloatElementNode(root, "mixfactor_4_1", mix, mixMinimum, mixMaximum) && read;
        read = readFloatElementNode(root, "boost_4_1", boost, boostMinimum, boostMaximum) && read;
        if (read) {
            // Even a complete block 4_1 is enabled only for a source with effects.
            enabled_4_1 = on && effectsAllowed, mixfactor_4_1 = mix, boost_4_1 = boost;
        } else {
            enabled_4_1 = effectsAllowed;
        }
    }
    {
        bool on = false;
        float maximum = max_4_2, deadZone = dz_4_2;
        std::vector<core::DInput::DInputAxisSelection> list;
        bool read = readBoolElementNode(root, "enabled_4_2", on);
        read = readFloatElementNode(root, "max_4_2", maximum, unitMinimum, unitMaximum) && read;
        read = readFloatElementNode(root, "dz_4_2", deadZone, unitMinimum, unitMaximum) && read;
        read = readAxisSelectionFromXMLDoc(root, axisListName, list) && read;
        // An incomplete block 4_2, including a missing or malformed axis list, keeps all four
        // defaults: disabled and with no axes.
        if (read) {
            enabled_4_2 = on, max_4_2 = maximum, dz_4_2 = deadZone, axes = list;
        }
    }

    for (int i = 0; i < 4; ++i) {
        int byte = address[i];
        // Each address byte must lie in 0 to 255 and the port in 0 to 65535; a failed one keeps
        // its default and makes the result false.
        if (readIntElementNode(root, makeElementName("address", i + 1).c_str(), byte, 0, 255)) {
            address[i] = static_cast<std::uint8_t>(byte);
        } else {
            good = false;
        }
    }
    int portNumber = port;
    if (readIntElementNode(root, "port", portNumber, 0, 65535)) {
        port = static_cast<std::uint16_t>(portNumber);
    } else {
        good = false;
    }
    // False means at least one description, simid, group, address or port element failed; failures
    // in the effect blocks never make it false.
    return good;
}

void copySourceProfile(const SourceProfile_1& source, SourceProfile_1& target) {
    // A copy onto itself goes through a temporary, so the field-by-field copy below never reads
    // from the record it writes.
    if (&source == &target) {
        SourceProfile_1 copy = source;
        copySourceProfile(copy, target);
        return;
    }
    Morva::Profile::copyDescription(source.description, target.description);
    // simid, the enable flags other than enabled_4_1, the axes, the port and the address are
    // copied unchanged. Every float is clamped into the range readFromXMLDoc uses, except dz_4_2,
    // which is capped at 0.9.
    target.simid = source.simid;
    for (int g = 0; g < 3; ++g) {
        const ForceGroup& from = source.groups[g];
        ForceGroup& to = target.groups[g];
        to.enabled = from.enabled;
        to.mixfactor = clampValue(from.mixfactor, mixMinimum, mixMaximum);
        to.z_mixfactor = clampValue(from.z_mixfactor, mixMinimum, mixMaximum);
        to.boost = clampValue(from.boost, boostMinimum, boostMaximum);
        for (int a = 0; a < axisCount; ++a) {
            to.multiplier_pos[a] = clampValue(from.multiplier_pos[a], mixMinimum, mixMaximum);
            to.multiplier_neg[a] = clampValue(from.multiplier_neg[a], mixMinimum, mixMaximum);
            for (int b = 0; b < bandCount; ++b) {
                to.equalizer[b][a] = clampValue(from.equalizer[b][a], boostMinimum, boostMaximum);
            }
        }
    }
    target.enabled_4 = source.enabled_4;
    target.mixfactor_4 = clampValue(source.mixfactor_4, mixMinimum, mixMaximum);
    target.z_mixfactor_4 = clampValue(source.z_mixfactor_4, mixMinimum, mixMaximum);
    target.boost_4 = clampValue(source.boost_4, boostMinimum, boostMaximum);
    // The capability table is indexed only with a valid id.
    target.enabled_4_1 = source.enabled_4_1 && hasEffects(source.simid);
    target.mixfactor_4_1 = clampValue(source.mixfactor_4_1, mixMinimum, mixMaximum);
    target.boost_4_1 = clampValue(source.boost_4_1, boostMinimum, boostMaximum);
    target.enabled_4_2 = source.enabled_4_2;
    target.max_4_2 = clampValue(source.max_4_2, unitMinimum, unitMaximum);
    target.dz_4_2 = clampValue(source.dz_4_2, unitMinimum, deadZoneCopyMaximum);
    target.axes = source.axes;
    target.port = source.port;
    for (int i = 0; i < 4; ++i) {
        target.address[i] = source.address[i];
    }
}

bool writeSourceProfileToFile(const std::wstring& path, const SourceProfile_1& profile) {
    return profileFile.write(path, [&](XMLNode* root) { return profile.writeToXMLDoc(root); });
}

bool readSourceProfileFromFile(const std::wstring& path, SourceProfile_1& profile) {
    const char* const location = profileFile.readLocation;
    const std::string narrowPath = convertWStringToString(path);
    Morva::Profile::ProfileFile::Opened file;
    if (!profileFile.open(path, file)) {
        return false;
    }
    const int version = file.version;
    // Only version 1 exists for source profiles, so any other version fails with the profile
    // untouched.
    if (version != fileVersion) {
        MORVA_LOG_WARNING(location, "Wrong file Version: " << version << " found in: " << narrowPath);
        MORVA_LOG_WARNING(location, "Attempt to convert");
        MORVA_LOG_WARNING(location, "Unsupported Version: " << version << " found in: " << narrowPath);
        return false;
    }
    // Read into a separate record, so that a failure leaves the caller's profile as it was.
    auto result = std::make_unique<SourceProfile_1>();
    if (!result->readFromXMLDoc(file.root())) {
        MORVA_LOG_WARNING(location, "Unable to read properly the profile from: " << narrowPath);
        return false;
    }
    // Reached only when every required element was read; the caller's record is then overwritten
    // as a whole.
    profile = *result;
    return true;
}

}  // namespace Source::Profile
