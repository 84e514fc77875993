// CLogBase: the setup log service. One process-wide object (GetLogBase, log.h) whose
// message-thread worker, the log thread, alone opens, writes, flushes, trims and closes
// the log file. Producers format a line on their own thread and post it (QueueLine).
#pragma once

#include <atomic>
#include <cstdarg>
#include <string>

#include "support/message_thread.h"
#include "support/scoped_handle.h"
#include "win32/api.h"

// Posted to the log thread: lParam a heap text (new[]) the log thread frees;
// wParam 1 = UTF-16 (wide) text, 0 = text already in the ANSI code page.
inline constexpr UINT WM_LOG_TEXT = WM_USER + 100;
inline constexpr UINT kLogFlushTimerId = 4660;       // requested id of the flush timer
inline constexpr UINT kLogFlushIntervalMs = 2000;
inline constexpr int kLogLineUnits = 5000;           // 4,999 units of text, then CR LF

class CLogBase : public CMessageThread {
 public:
  CLogBase();
  // Stops the log thread (lines already queued are written before the end banner).
  ~CLogBase() override;

  // Opens the log: E_INVALIDARG for a null path; S_FALSE when the log is already active
  // (nothing changes); E_FAIL when the log thread could not start or the file could not be
  // opened (or cut down); S_OK. version may be null (empty); sizeLimitMiB is the size at
  // which the next open cuts the file down. When it returns S_OK the start banner is
  // written and the header queued ahead of any line.
  HRESULT Open(LPCWSTR path, LPCWSTR version, int level, int sizeLimitMiB);
  // As Open without the "already active" test: stops a running log thread and starts it
  // again. E_INVALIDARG, E_FAIL when the thread could not start, else S_OK (also when the
  // file could not be opened).
  HRESULT Restart(LPCWSTR path, LPCWSTR version, int level, int sizeLimitMiB);

  // Formats one text (Windows format rules, at most 4,999 UTF-16 units, a longer text is
  // cut and still ends with CR LF) and posts it to the log thread; dropped when it cannot
  // be posted: no log thread, its queue full (10,000 texts), or its stop requested. A text
  // posted is written before the end banner. Any thread.
  void QueueLine(LPCWSTR format, ...);
  void QueueLineV(LPCWSTR format, va_list args);

  bool IsActive() const { return m_active; }
  int GetLevel() const { return m_level; }
  // Milliseconds since 1970 (UTC): the calendar time at construction, followed on by the
  // tick count, so a change of the system clock does not move it.
  LONGLONG NowMilliseconds() const;

 protected:
  void OnThreadBegin(void* param) override;
  void OnThreadEnd(void* param) override;
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled) override;

  // Log thread only. Wide text is converted to the ANSI code page; narrow text is written
  // as it is; each becomes one record at the end of the file.
  void WriteWideText(LPCWSTR text);
  void WriteNarrowText(LPCSTR text);
  // S_OK when the whole record was written; E_FAIL (no file, short write) or the result
  // of BuildLogRecord.
  HRESULT WriteRecord(const BYTE* bytes, DWORD count);

 private:
  HRESULT StartLocked(LPCWSTR path, LPCWSTR version, int level, int sizeLimitMiB);
  bool OpenFile();
  void FlushOnTimer();
  LONGLONG SizeLimitBytes() const;

  // Read by producers on any thread without the start/stop lock.
  std::atomic<bool> m_active{false};
  std::atomic<int> m_level{3};
  std::wstring m_path;
  std::wstring m_version;
  int m_sizeLimitMiB = 10;
  LONGLONG m_clockBase = 0;
  ScopedHandle m_file;
  UINT_PTR m_flushTimerId = 0;
};
