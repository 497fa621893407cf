#pragma once
// Ids and enumerations of the window framework, so other files include them cheaply.

/// The layer a window lives in.
enum class WindowType : int { Normal = 0, Modal = 1, Tips = 2, System = 3 };

/// A window's open or close animation.
enum class OpenAnimType : int { None = 0, Position = 1, Scale = 2, Alpha = 3, ScaleAndAlpha = 4, Custom = 5 };

/// Whether a pooled dimming mask is free or behind a window.
enum class UIMaskState : int { None = 0, Use = 1 };
