// The framework's flat tool functions: configuration stores, the main window, the system
// language and the end of the process.
#pragma once

#include <cstdint>
#include <string>

#include "framework/Export.h"

namespace Tools {

// A sectioned key/value file. Handles come from IConfig::Store; null handles are refused.
// Reads see the state of the last config_reopen (or of the start); writes change the memory
// copy until config_save writes it to disk.
struct config_data;

// Reads the file again; false for a null handle or an unreadable file (a missing file is
// empty). After a failed reload the memory copy stays as it was.
FRAMEWORK_API bool config_reopen(config_data* data);
// Writes the memory copy to disk, replacing the file atomically; false, leaving the file
// alone, while the last reload failed.
FRAMEWORK_API bool config_save(config_data* data);
// The value as an integer; the default when absent or not a number.
FRAMEWORK_API int64_t config_get_int(config_data* data, const char* section, const char* key, int64_t fallback);
FRAMEWORK_API bool config_set_int(config_data* data, const char* section, const char* key, int64_t value);
FRAMEWORK_API bool config_set_string(config_data* data, const char* section, const char* key, const char* value);
// True when the section was there and is gone.
FRAMEWORK_API bool config_remove_section(config_data* data, const char* section);

// Shows this process's main window and brings it to the front.
FRAMEWORK_API void ActiveProcessMainWindow();
// True when the system's UI language is Chinese (1028, 2052, 3076, 4100).
FRAMEWORK_API bool os_is_ch_lang();
// Ends the process at once with exit code 0; called last, after DestroyApplication.
FRAMEWORK_API void os_close_current_process();
// The client's data folder on the host (created on first use); empty when it cannot be found.
FRAMEWORK_API std::string os_data_folder();

}  // namespace Tools
