// The services of the client's application framework, as the program sees them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "framework/Export.h"

namespace Tools {
struct config_data;
}

namespace Application {

// Event ids of the framework's event bus. Event data is an argument block.
enum Event : unsigned {
  TranslatorRelease = 2,  // no data
  SkinChanged = 3,        // string old resource file, string new resource file
  PluginReady = 5,        // string plug-in name
};

using EventHandler = std::function<void(unsigned event, const char* data, int length)>;
using Completion = std::function<void(const char* result, int length)>;

// A service or plug-in: Init starts it, Uninit stops it.
class FRAMEWORK_API InterfaceBase {
 public:
  virtual ~InterfaceBase();
  virtual bool Init() = 0;
  virtual void Uninit() = 0;
};

class FRAMEWORK_API IPlugin : public InterfaceBase {
 public:
  virtual const char* Name() = 0;
  // data/length: the method's argument block. The completion may be empty.
  virtual void Invoke(int method, const char* data, int length, Completion done) = 0;
};

class FRAMEWORK_API ISubscriptions {
 public:
  // Keeps the subscription of the ticket alive until the framework ends; the ticket, or 0
  // for an unknown one.
  virtual int Hold(int ticket) = 0;

 protected:
  ~ISubscriptions() = default;
};

class FRAMEWORK_API IMainThread {
 public:
  // Queues the task for the GUI thread; it runs from ProcessMainThreadTask once delayMs passed.
  virtual void Post(std::function<void()> task, int delayMs) = 0;
  virtual bool IsCurrent() = 0;

 protected:
  ~IMainThread() = default;
};

class FRAMEWORK_API IPlugins {
 public:
  virtual IPlugin* Find(const char* name) = 0;

 protected:
  ~IPlugins() = default;
};

class FRAMEWORK_API IConfig : public InterfaceBase {
 public:
  virtual const char* WorkFolder() = 0;
  // 0 and 1 are the two stores; any other index gives null.
  virtual Tools::config_data* Store(int index) = 0;
};

class FRAMEWORK_API IClockSource {
 public:
  virtual int64_t TimeA() = 0;  // wall clock, milliseconds since 1970 (UTC)
  virtual int64_t TimeB() = 0;  // monotonic milliseconds

 protected:
  ~IClockSource() = default;
};

class FRAMEWORK_API IClock {
 public:
  virtual IClockSource* Source() = 0;

 protected:
  ~IClock() = default;
};

class FRAMEWORK_API ILogger {
 public:
  // printf-style; levels 100 (detail) to 400 (error).
  virtual void Log(int level, const char* format, ...) = 0;

 protected:
  ~ILogger() = default;
};

class FRAMEWORK_API IProperties {
 public:
  // Copies the property's text (cut to size - 1, zero-terminated); false when unknown.
  virtual bool Get(const char* name, char* buffer, int size) = 0;

 protected:
  ~IProperties() = default;
};

class FRAMEWORK_API ISkin : public InterfaceBase {
 public:
  // Resource file of a skin index (1 light, 2 dark); empty for other indexes.
  virtual const char* SkinFile(int index) = 0;
  // Resource file shared by every skin (language tables, fonts, icons).
  virtual const char* CommonFile() = 0;
};

class FRAMEWORK_API ILanguage : public InterfaceBase {
 public:
  // A "key=text" table, UTF-8; later tables override earlier entries.
  virtual void Load(const char* table) = 0;
  // The text of the key, or null.
  virtual const char* Lookup(const char* key) = 0;
};

class FRAMEWORK_API IApplication {
 public:
  virtual int Subscribe(unsigned event, EventHandler handler) = 0;
  virtual ISubscriptions* Subscriptions() = 0;
  virtual IMainThread* MainThread() = 0;
  virtual IPlugins* Plugins() = 0;
  virtual InterfaceBase* Config() = 0;  // an IConfig
  virtual IClock* Clock() = 0;
  virtual ILogger* Logger() = 0;
  virtual IProperties* Properties() = 0;
  virtual InterfaceBase* Skin() = 0;      // an ISkin
  virtual InterfaceBase* Language() = 0;  // an ILanguage

 protected:
  ~IApplication() = default;
};

}  // namespace Application
