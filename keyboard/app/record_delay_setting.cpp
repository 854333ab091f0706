#include "keyboard/app/record_delay_setting.h"

#include "keyboard/platform/system/format.h"
#include "keyboard/platform/system/registry.h"
#include "keyboard/program/language_texts.h"
#include "keyboard/program/program_paths.h"

#include <string>

namespace {

std::u16string RecordDelayValueName() {
    return LoadLangText(u"MACRO_ACTION_RECORD_DELAY", GetLanguageIndex());
}

}  // namespace

int SaveRecordDelaySetting(unsigned choice) {
    const int value = choice == 1 ? 1 : 0;
    AppProfileWriteString(kAppProfileSection, RecordDelayValueName(),
                          Utf8ToUtf16(std::to_string(value)));
    return value;
}

int ReadRecordDelaySetting() {
    const std::u16string value =
        AppProfileGetString(kAppProfileSection, RecordDelayValueName(), u"0");
    int choice = 0;
    ScanIntList(value, &choice, 1);
    return choice;
}
