// TrayIcon: the stopwatch in the notification area, tooltip "VEK". The main
// window adds it when created and removes it when destroyed; the scheduler
// retries a failed add at every tick and swaps the picture around a prompt.
#pragma once
#include <windows.h>

namespace TrayIcon {

// The icons to show, loaded once by the program entry.
void UseIcons(HICON normal, HICON busy, HICON paused);

void Add(HWND window);
void RetryTrayAdd();
void ShowBusyIcon();
void ShowNormalIcon();
void ShowPausedIcon();
// The tooltip ("VEK" unless records wait for the log).
void ShowTip(const char* text);
// A notice by the icon that does not take the focus.
void ShowNotice(const char* title, const char* text);
void Remove(HWND window);

}  // namespace TrayIcon
