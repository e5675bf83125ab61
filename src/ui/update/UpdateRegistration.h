#pragma once
// Puts the version check in the application's registry, so that the launch
// check and Check For Update... reach it.

namespace UpdateRegistration {
void Install();
} // namespace UpdateRegistration
