// Button tables: the handler names a layout file gives, mapped to an owner's member functions and
// looked up in one place, so a screen lists its handlers and nothing else.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engine/layout/Binding.h"

namespace HandlerTable {

/// One row of an owner's handler table: the name a layout file gives, and the member it calls.
template <class Owner, class... Args>
struct NamedHandler {
  const char* name;
  void (Owner::*method)(Args...);
};

/// A row for a button's "onTouchUpInside".
template <class Owner>
using ControlRow = NamedHandler<Owner, engine::Object*, engine::ButtonEvent>;
/// A row for a menu entry's "onActivate".
template <class Owner>
using MenuRow = NamedHandler<Owner, engine::Object*>;

/// The handler `table` names `name`, bound to `owner`. None when the file's target is another
/// object or when no row has the name.
template <class Owner, class... Args, std::size_t N>
std::function<void(Args...)> find(Owner* owner, const engine::Object* target,
                                  const NamedHandler<Owner, Args...> (&table)[N], const std::string& name) {
  if (target != owner) return nullptr;
  for (const auto& row : table) {
    if (name != row.name) continue;
    const auto method = row.method;
    return [owner, method](Args... args) { (owner->*method)(args...); };
  }
  return nullptr;
}

}  // namespace HandlerTable
