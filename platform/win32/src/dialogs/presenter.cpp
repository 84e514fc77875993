/*
 * Holds the process-wide presenter in an atomic pointer; installing one returns the previous, and
 * null means none.
 */
#include "dialogs/presenter.h"

#include <atomic>

namespace winlayer {
namespace {

std::atomic<ext::DialogPresenter*> g_presenter{nullptr};

}  // namespace

ext::DialogPresenter* CurrentPresenter() { return g_presenter.load(); }

namespace ext {

DialogPresenter* SetDialogPresenter(DialogPresenter* presenter) { return g_presenter.exchange(presenter); }

}  // namespace ext
}  // namespace winlayer
