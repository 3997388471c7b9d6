#pragma once

// The preferences module (being built).
namespace XMLPreferences {
}
