# Installed in the standard places (filled in with the packaging step).
