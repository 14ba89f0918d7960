# alerts.py PID: the text of each message box that process shows, one a line,
# read over AT-SPI (the process runs with Qt's accessibility on); exits 1
# when it shows none.
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

pid = int(sys.argv[1])
desktop = Atspi.get_desktop(0)
texts = []
for i in range(desktop.get_child_count()):
    app = desktop.get_child_at_index(i)
    if app is None or app.get_process_id() != pid:
        continue
    for j in range(app.get_child_count()):
        window = app.get_child_at_index(j)
        if window is not None and window.get_role() == Atspi.Role.ALERT:
            texts.append(window.get_name())
print("\n".join(texts))
sys.exit(0 if texts else 1)
