// CLogBase on the producers' and the owner's side: opening, restarting, queueing lines.
#include "support/log_base.h"

#include <algorithm>

#include "support/lock_cs.h"
#include "support/log_text.h"

namespace {

// Serialises Open, Restart and the destructor. Static storage, so it exists before the
// log object and outlives it.
CLockCS g_startStopLock;

constexpr LONGLONG kSecondsFrom1601To1970 = 11644473600LL;

LONGLONG CalendarSeconds() {
  FILETIME now = {};
  GetSystemTimeAsFileTime(&now);
  const ULONGLONG ticks = (ULONGLONG(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return LONGLONG(ticks / 10000000ULL) - kSecondsFrom1601To1970;
}

}  // namespace

CLogBase::CLogBase() : m_clockBase(CalendarSeconds() * 1000 - LONGLONG(GetTickCount())) {}

CLogBase::~CLogBase() {
  CLockGuard guard(&g_startStopLock);
  Stop();
  m_active = false;
}

LONGLONG CLogBase::NowMilliseconds() const { return m_clockBase + LONGLONG(GetTickCount()); }

HRESULT CLogBase::Open(LPCWSTR path, LPCWSTR version, int level, int sizeLimitMiB) {
  CLockGuard guard(&g_startStopLock);
  if (path == nullptr) return E_INVALIDARG;
  if (m_active) return S_FALSE;
  const HRESULT started = StartLocked(path, version, level, sizeLimitMiB);
  return started == S_OK && m_active ? S_OK : E_FAIL;
}

HRESULT CLogBase::Restart(LPCWSTR path, LPCWSTR version, int level, int sizeLimitMiB) {
  CLockGuard guard(&g_startStopLock);
  if (path == nullptr) return E_INVALIDARG;
  return StartLocked(path, version, level, sizeLimitMiB) == S_OK ? S_OK : E_FAIL;
}

HRESULT CLogBase::StartLocked(LPCWSTR path, LPCWSTR version, int level, int sizeLimitMiB) {
  if (IsRunning()) Stop();
  m_path = path;
  m_version = version ? version : L"";
  m_sizeLimitMiB = sizeLimitMiB;
  m_level = level;
  // Returns once the log thread has opened the file (or failed to).
  return Start(nullptr, nullptr);
}

void CLogBase::QueueLine(LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  QueueLineV(format, args);
  va_end(args);
}

void CLogBase::QueueLineV(LPCWSTR format, va_list args) {
  if (format == nullptr) return;
  auto* text = new wchar_t[kLogLineUnits + 2];
  std::fill_n(text, kLogLineUnits, L'\0');
  _vsnwprintf_s(text, kLogLineUnits, _TRUNCATE, format, args);
  // A text that fills the buffer keeps its first 4,999 UTF-16 units and ends with CR LF.
  if (Utf16Length(text) >= size_t(kLogLineUnits - 1)) {
    const size_t length = CutToUtf16Units(text, kLogLineUnits - 1);
    text[length] = L'\r';
    text[length + 1] = L'\n';
    text[length + 2] = L'\0';
  }
  if (!PostToThread(WM_LOG_TEXT, 1, reinterpret_cast<LPARAM>(text))) delete[] text;
}
