#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/profile/ProfileValues.h"
#include "engine/profile/SourceProfile_1.h"
#include "gui/editors/EditSourceProfileDialog.h"
#include "gui/profiles/ProfileFolders.h"
#include "resources/manager/ResourceIds.h"
#include "sources/factory/SourceIds.h"
#include "tests/gui/editors/EditorTestSupport.h"

namespace {

using editortest::itemText;
using GUI::EditSourceProfileDialog;
using Source::Profile::SourceProfile_1;

const wchar_t* const caption = L"Edit Input Profile";

// An F1 2010-19 profile on 127.0.0.1:20777 with values finer than the edits show.
SourceProfile_1 raceProfile() {
    SourceProfile_1 profile;
    profile.simid = 9;
    Morva::Profile::copyDescription(L"Monza, dry", profile.description);
    profile.address[0] = 127;
    profile.address[1] = 0;
    profile.address[2] = 0;
    profile.address[3] = 1;
    profile.port = 20777;
    for (int g = 0; g < 3; ++g) {
        profile.groups[g].enabled = true;
        profile.groups[g].mixfactor = 1.0f + 0.111f * static_cast<float>(g + 1);
        profile.groups[g].boost = 0.0123f * static_cast<float>(g + 1);
        profile.groups[g].z_mixfactor = 0.6f;
        profile.groups[g].equalizer[2][1] = 1.03f;
        profile.groups[g].multiplier_neg[2] = 1.5f;
    }
    profile.enabled_4 = true;
    profile.mixfactor_4 = 0.75f;
    profile.boost_4 = 2.0f;
    return profile;
}

HWND item(HWND dialog, int id) {
    return GetDlgItem(dialog, id);
}

bool isReadOnly(HWND edit) {
    return (GetWindowLongW(edit, GWL_STYLE) & ES_READONLY) != 0;
}

int lineOfSource(HWND combo, int id) {
    const int lines = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int line = 0; line < lines; ++line) {
        if (SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(line), 0) == id) {
            return line;
        }
    }
    return -1;
}

void setCheck(HWND dialog, int id, bool checked) {
    CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
    guitest::clickButton(dialog, id);
}

TEST(SourceEditor, OpensOnTheProfileAndAnUntouchedEditorIsUnmodified) {
    const SourceProfile_1 profile = raceProfile();
    EditSourceProfileDialog editor(L"Race", profile);
    std::wstring name, description, source, port, multiplier, effectsSensitivity;
    std::vector<std::wstring> lines;
    std::vector<LRESULT> ids;
    DWORD address = 0;
    bool moreVisible = true, moreEnabled = true, addressEnabled = false, portEnabled = false;
    std::map<int, UINT> tips;
    guitest::ScriptThread script([&] {
        const HWND dialog = guitest::needWindow(caption);
        name = itemText(dialog, IDC_SOURCE_EDITOR_NAME);
        description = itemText(dialog, IDC_SOURCE_EDITOR_DESCRIPTION);
        const HWND combo = item(dialog, IDC_SOURCE_EDITOR_SOURCE);
        source = guitest::windowText(combo);
        lines = guitest::comboItems(combo);
        for (size_t line = 0; line < lines.size(); ++line) {
            ids.push_back(SendMessageW(combo, CB_GETITEMDATA, line, 0));
        }
        SendDlgItemMessageW(dialog, IDC_SOURCE_EDITOR_ADDRESS, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
        port = itemText(dialog, IDC_SOURCE_EDITOR_PORT);
        multiplier = itemText(dialog, IDC_SOURCE_EDITOR_TRAJECTORY_MULTIPLIER);
        effectsSensitivity = itemText(dialog, IDC_SOURCE_EDITOR_EFFECTS_SENSITIVITY);
        moreVisible = IsWindowVisible(item(dialog, IDC_SOURCE_EDITOR_EFFECTS_MORE)) != FALSE;
        moreEnabled = guitest::isEnabled(item(dialog, IDC_SOURCE_EDITOR_EFFECTS_MORE));
        addressEnabled = guitest::isEnabled(item(dialog, IDC_SOURCE_EDITOR_ADDRESS));
        portEnabled = guitest::isEnabled(item(dialog, IDC_SOURCE_EDITOR_PORT));
        tips = editortest::registeredTips(editor.getToolTipWindow());
        guitest::clickButton(dialog, IDOK);
    });
    ASSERT_EQ(IDOK, editor.DoModal());
    script.join();
    EXPECT_EQ(L"Race", name);
    EXPECT_EQ(L"Monza, dry", description);
    EXPECT_EQ(L"F1 2010-19", source);
    EXPECT_EQ(static_cast<DWORD>(MAKEIPADDRESS(127, 0, 0, 1)), address);
    EXPECT_EQ(L"20777", port);
    EXPECT_EQ(L"1.11", multiplier);  // 1.111 shown with two decimals
    EXPECT_EQ(L"2", effectsSensitivity);
    EXPECT_FALSE(moreVisible);
    EXPECT_FALSE(moreEnabled);
    EXPECT_TRUE(addressEnabled);
    EXPECT_TRUE(portEnabled);

    // The 35 simulators, sorted, each line with its id.
    ASSERT_EQ(35u, lines.size());
    std::set<LRESULT> seen;
    for (size_t line = 0; line < lines.size(); ++line) {
        ASSERT_TRUE(Source::isValidSourceId(ids[line]));
        EXPECT_EQ(Source::sourceDisplayNames[ids[line]], lines[line]);
        seen.insert(ids[line]);
        if (line > 0) {
            EXPECT_LE(lstrcmpiW(lines[line - 1].c_str(), lines[line].c_str()), 0) << lines[line];
        }
    }
    EXPECT_EQ(35u, seen.size());

    // Values finer than the edits show stay as they were: the editor is unmodified.
    EXPECT_FALSE(editor.isModified());
    SourceProfile_1 result;
    editor.getProfile(result);
    EXPECT_TRUE(result == profile);
    EXPECT_FLOAT_EQ(1.111f, result.groups[0].mixfactor);
    EXPECT_FLOAT_EQ(0.0123f, result.groups[0].boost);

    editortest::expectTips(EditSourceProfileDialog::toolTips(), tips);
    // The Effects check box has no tip, nor its hidden "More...".
    EXPECT_EQ(40u, tips.size());
    EXPECT_EQ(0u, tips.count(IDC_SOURCE_EDITOR_EFFECTS_ENABLED));
    EXPECT_EQ(IDS_TIP_SOURCE_EDITOR_PORT, tips[IDC_SOURCE_EDITOR_PORT_LABEL]);
    EXPECT_EQ(IDS_TIP_TRAJECTORY_ICON, tips[IDC_SOURCE_EDITOR_TRAJECTORY_LABEL]);
    EXPECT_EQ(IDS_TIP_SOURCE_EDITOR_ATTITUDE_SENSITIVITY, tips[IDC_SOURCE_EDITOR_ATTITUDE_SENSITIVITY]);
    EXPECT_EQ(IDS_TIP_EFFECTS_ICON, tips[IDC_SOURCE_EDITOR_EFFECTS_ICON]);
}

TEST(SourceEditor, EnablingFollowsTheSourceAndTheCheckBoxes) {
    EditSourceProfileDialog editor(L"Race", raceProfile());
    struct State {
        bool address, port;
        bool handling[5];  // multiplier, sensitivity, their labels, More
        bool handlingReadOnly;
        bool effects[4];
        bool effectsMoreVisible;
    };
    State states[4] = {};
    const auto read = [&](HWND dialog, State& state) {
        state.address = guitest::isEnabled(item(dialog, IDC_SOURCE_EDITOR_ADDRESS));
        state.port = guitest::isEnabled(item(dialog, IDC_SOURCE_EDITOR_PORT));
        const auto& handling = EditSourceProfileDialog::groupControls[1];
        int i = 0;
        for (int id : {handling.multiplier, handling.sensitivity, handling.multiplierLabel, handling.sensitivityLabel,
                       handling.more}) {
            state.handling[i++] = guitest::isEnabled(item(dialog, id));
        }
        state.handlingReadOnly = isReadOnly(item(dialog, handling.multiplier));
        const auto& effects = EditSourceProfileDialog::groupControls[3];
        i = 0;
        for (int id : {effects.multiplier, effects.sensitivity, effects.multiplierLabel, effects.sensitivityLabel}) {
            state.effects[i++] = guitest::isEnabled(item(dialog, id));
        }
        state.effectsMoreVisible = IsWindowVisible(item(dialog, effects.more)) != FALSE;
    };
    guitest::ScriptThread script([&] {
        const HWND dialog = guitest::needWindow(caption);
        const HWND combo = item(dialog, IDC_SOURCE_EDITOR_SOURCE);
        guitest::selectComboLine(combo, lineOfSource(combo, 2));  // Race07: no network address
        setCheck(dialog, IDC_SOURCE_EDITOR_HANDLING_ENABLED, false);
        setCheck(dialog, IDC_SOURCE_EDITOR_EFFECTS_ENABLED, false);
        read(dialog, states[0]);
        guitest::selectComboLine(combo, lineOfSource(combo, 20));  // X-Plane listens on the network
        setCheck(dialog, IDC_SOURCE_EDITOR_HANDLING_ENABLED, true);
        read(dialog, states[1]);
        setCheck(dialog, IDC_SOURCE_EDITOR_EFFECTS_ENABLED, true);
        read(dialog, states[2]);
        guitest::clickButton(dialog, IDOK);
    });
    ASSERT_EQ(IDOK, editor.DoModal());
    script.join();
    EXPECT_FALSE(states[0].address);
    EXPECT_FALSE(states[0].port);
    for (bool enabled : states[0].handling) {
        EXPECT_FALSE(enabled);
    }
    EXPECT_TRUE(states[0].handlingReadOnly);
    for (bool enabled : states[0].effects) {
        EXPECT_FALSE(enabled);
    }
    EXPECT_TRUE(states[1].address);
    EXPECT_TRUE(states[1].port);
    for (bool enabled : states[1].handling) {
        EXPECT_TRUE(enabled);
    }
    EXPECT_FALSE(states[1].handlingReadOnly);
    for (bool enabled : states[2].effects) {
        EXPECT_TRUE(enabled);
    }
    EXPECT_FALSE(states[2].effectsMoreVisible);
    SourceProfile_1 result;
    editor.getProfile(result);
    EXPECT_EQ(20, result.simid);
    EXPECT_TRUE(result.groups[1].enabled);
    EXPECT_TRUE(result.enabled_4);
    EXPECT_TRUE(editor.isModified());
}

TEST(SourceEditor, TypedValuesAddressAndDescription) {
    EditSourceProfileDialog editor(L"Race", raceProfile());
    guitest::ScriptThread script([&] {
        const HWND dialog = guitest::needWindow(caption);
        guitest::typeInto(dialog, item(dialog, IDC_SOURCE_EDITOR_TRAJECTORY_MULTIPLIER), L"2.5");
        guitest::typeInto(dialog, item(dialog, IDC_SOURCE_EDITOR_EFFECTS_SENSITIVITY), L"150");
        guitest::typeInto(dialog, item(dialog, IDC_SOURCE_EDITOR_PORT), L"30000");
        guitest::typeInto(dialog, item(dialog, IDC_SOURCE_EDITOR_DESCRIPTION), L"Spa, wet");
        const HWND address = item(dialog, IDC_SOURCE_EDITOR_ADDRESS);
        SendMessageW(address, IPM_SETADDRESS, 0, MAKEIPADDRESS(192, 168, 1, 20));
        NMIPADDRESS change{};
        change.hdr.hwndFrom = address;
        change.hdr.idFrom = IDC_SOURCE_EDITOR_ADDRESS;
        change.hdr.code = IPN_FIELDCHANGED;
        change.iField = 3;
        change.iValue = 20;
        SendMessageW(dialog, WM_NOTIFY, IDC_SOURCE_EDITOR_ADDRESS, reinterpret_cast<LPARAM>(&change));
        guitest::clickButton(dialog, IDOK);
    });
    ASSERT_EQ(IDOK, editor.DoModal());
    script.join();
    SourceProfile_1 result;
    editor.getProfile(result);
    EXPECT_FLOAT_EQ(2.5f, result.groups[0].mixfactor);
    EXPECT_FLOAT_EQ(100.0f, result.boost_4);
    EXPECT_EQ(30000, result.port);
    EXPECT_STREQ(L"Spa, wet", result.description);
    EXPECT_EQ(192, result.address[0]);
    EXPECT_EQ(168, result.address[1]);
    EXPECT_EQ(1, result.address[2]);
    EXPECT_EQ(20, result.address[3]);
}

TEST(SourceEditor, EnterInANumericEditGivesWhatAClickOnOkGives) {
    struct Case {
        int edit;
        const wchar_t* typed;
        float expected;
    };
    const Case cases[] = {
        {IDC_SOURCE_EDITOR_HANDLING_MULTIPLIER, L"3", 3.0f},
        {IDC_SOURCE_EDITOR_ATTITUDE_SENSITIVITY, L"0.5", 0.5f},
        {IDC_SOURCE_EDITOR_EFFECTS_MULTIPLIER, L"4.25", 4.25f},
        {IDC_SOURCE_EDITOR_PORT, L"70000", 65535.0f},
    };
    for (const Case& c : cases) {
        for (bool enter : {true, false}) {
            EditSourceProfileDialog editor(L"Race", raceProfile());
            guitest::ScriptThread script([&] {
                const HWND dialog = guitest::needWindow(caption);
                const HWND edit = item(dialog, c.edit);
                guitest::typeInto(dialog, edit, c.typed);
                if (enter) {
                    guitest::postEnter(edit);
                } else {
                    // A click on OK takes the focus first.
                    guitest::focusControl(dialog, item(dialog, IDOK));
                    guitest::clickButton(dialog, IDOK);
                }
            });
            ASSERT_EQ(IDOK, editor.DoModal()) << c.typed;
            script.join();
            SourceProfile_1 result;
            editor.getProfile(result);
            const float values[] = {result.groups[1].mixfactor, result.groups[2].boost, result.mixfactor_4,
                                    static_cast<float>(result.port)};
            const int index = c.edit == IDC_SOURCE_EDITOR_HANDLING_MULTIPLIER    ? 0
                              : c.edit == IDC_SOURCE_EDITOR_ATTITUDE_SENSITIVITY ? 1
                              : c.edit == IDC_SOURCE_EDITOR_EFFECTS_MULTIPLIER   ? 2
                                                                                 : 3;
            EXPECT_FLOAT_EQ(c.expected, values[index]) << c.typed << (enter ? " Enter" : " click");
            EXPECT_TRUE(editor.isModified());
        }
    }
}

TEST(SourceEditor, NamesThatAreNoFileNamesAndRenamesOntoAUserProfile) {
    ASSERT_TRUE(GUI::createUserProfileFolders());
    const std::wstring takenName = L"Editor Test Taken \u00f6";
    const std::wstring taken = GUI::getSourceProfilePath(takenName, false);
    ASSERT_TRUE(Source::Profile::writeSourceProfileToFile(taken, SourceProfile_1()));
    editortest::RemovedFile removed(taken);

    EditSourceProfileDialog editor(L"Race", raceProfile());
    guitest::MessageBoxAnswer refused, refusedEmpty, no, yes;
    guitest::ScriptThread script([&] {
        const HWND dialog = guitest::needWindow(caption);
        guitest::typeInto(dialog, item(dialog, IDC_SOURCE_EDITOR_NAME), L"x:y");
        guitest::postClick(dialog, IDOK);
        refused = guitest::answerMessageBox(IDOK);
        guitest::typeInto(dialog, item(dialog, IDC_SOURCE_EDITOR_NAME), L"\b");  // empty: the file ".spr"
        guitest::postClick(dialog, IDOK);
        refusedEmpty = guitest::answerMessageBox(IDOK);
        guitest::typeInto(dialog, item(dialog, IDC_SOURCE_EDITOR_NAME), takenName);
        guitest::postClick(dialog, IDOK);
        no = guitest::answerMessageBox(IDNO);
        guitest::postClick(dialog, IDOK);
        yes = guitest::answerMessageBox(IDYES);
    });
    ASSERT_EQ(IDOK, editor.DoModal());
    script.join();
    EXPECT_EQ(L"Only valid file names supported", refused.text);
    EXPECT_EQ(L"", refused.caption);
    EXPECT_EQ(L"Only valid file names supported", refusedEmpty.text);
    EXPECT_EQ(L"Profile renamed. This name already exists. Overwrite?", no.text);
    EXPECT_TRUE(yes.found);
    EXPECT_EQ(takenName, editor.getName());

    // Only the letter case changes, of a letter beyond a to z: the same file, no question.
    EditSourceProfileDialog recased(takenName, raceProfile());
    guitest::ScriptThread recase([&] {
        const HWND dialog = guitest::needWindow(caption);
        guitest::typeInto(dialog, item(dialog, IDC_SOURCE_EDITOR_NAME), L"Editor Test Taken \u00d6");
        guitest::postClick(dialog, IDOK);
        guitest::noWindowUntil(
            "the editor to close", [&] { return !IsWindow(dialog); }, dialog);
    });
    ASSERT_EQ(IDOK, recased.DoModal());
    recase.join();
    EXPECT_EQ(L"Editor Test Taken \u00d6", recased.getName());
}

TEST(SourceEditor, MoreOpensTheAdvancedDialogOfItsGroup) {
    struct Case {
        int group;
        int more;
        const wchar_t* title;
        bool confirm;
    };
    const Case cases[] = {
        {0, IDC_SOURCE_EDITOR_TRAJECTORY_MORE, L"Translations", true},
        {1, IDC_SOURCE_EDITOR_HANDLING_MORE, L"Rotations", true},
        {2, IDC_SOURCE_EDITOR_ATTITUDE_MORE, L"Attitude", true},
        // Reset, then Cancel: nothing changes.
        {1, IDC_SOURCE_EDITOR_HANDLING_MORE, L"Rotations", false},
    };
    for (const Case& c : cases) {
        const SourceProfile_1 profile = raceProfile();
        EditSourceProfileDialog editor(L"Race", profile);
        guitest::ScriptThread script([&] {
            const HWND dialog = guitest::needWindow(caption);
            guitest::postClick(dialog, c.more);
            const HWND advanced = guitest::needWindow(std::wstring(L"Amplitude and Frequency Adjustments ") + c.title);
            if (c.confirm) {
                guitest::moveTrackbar(item(advanced, IDC_ADVANCED_LATERAL_SLIDER_0), 100, true);
                const HWND up = item(advanced, IDC_ADVANCED_UP);
                guitest::typeInto(advanced, up, L"2");
                guitest::postEnter(up);
            } else {
                guitest::clickButton(advanced, IDC_ADVANCED_LONGITUDINAL_RESET);
                guitest::clickButton(advanced, IDCANCEL);
            }
            guitest::waitForWindowGone(advanced);
            guitest::clickButton(dialog, IDOK);
        });
        ASSERT_EQ(IDOK, editor.DoModal()) << c.group;
        script.join();
        SourceProfile_1 result;
        editor.getProfile(result);
        for (int g = 0; g < 3; ++g) {
            const Source::Profile::ForceGroup& before = profile.groups[g];
            const Source::Profile::ForceGroup& after = result.groups[g];
            EXPECT_FLOAT_EQ(before.z_mixfactor, after.z_mixfactor) << c.group;
            if (g != c.group || !c.confirm) {
                EXPECT_TRUE(before == after) << c.group << " group " << g;
                continue;
            }
            EXPECT_FLOAT_EQ(5.6234131f, after.equalizer[0][0]) << c.group;
            EXPECT_FLOAT_EQ(2.0f, after.multiplier_pos[2]) << c.group;
            EXPECT_FLOAT_EQ(1.5f, after.multiplier_neg[2]) << c.group;
            // The other gains come back on slider steps: 1.03 (0.26 dB) on 0.3 dB.
            EXPECT_FLOAT_EQ(1.0351422f, after.equalizer[2][1]) << c.group;
        }
        EXPECT_EQ(c.confirm, editor.isModified()) << c.group;
    }
}

}  // namespace
