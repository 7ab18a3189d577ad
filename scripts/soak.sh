#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A long scripted run of the editor in a private X server: a few thousand
# edits (the right-click popup's Set commands, left clicks and drags, the
# keyboard's vertex cursor, mirrors, Random New Knot), zooms, undos and
# redos, knot windows opened and closed, documents closed and opened again,
# exports through the File menu's picture commands and their file dialogs,
# and saves, on several documents (one with a 5000 x 5000 frame). The
# editor's memory is sampled every few seconds; at the end the editor must
# still be alive and answering, must quit cleanly, every saved .knot must
# open in plexora-cli and every exported picture must read back.
#
# Usage: scripts/soak.sh [--out DIR] [--shots DIR] [--seed N] [--keep]
#                        [--editor PATH] [--cli PATH] [SECONDS]
#   SECONDS  how long the edits run (default 600); 2000 edits per 600 s
#   --out    the run's folder (default: a new /tmp/plexora-soak.XXXXXX):
#            memory.csv (the memory curve), actions.log, summary.txt, the
#            editor's output, the saved knots and the exported pictures
#   --shots  where the screenshots go (default OUT/shots)
#   --seed   seed of the run's choices (default 1), so a run can be repeated
#   --keep   keep the exported pictures (by default they are removed once
#            they have been read back; the knots stay)
#   --editor, --cli  the programs (default build/bin/); the memory read is
#            that of the editor's process, so a wrapper must exec it
# Needs the packages of `scripts/setup.sh --gui` and a built editor.
# Exit status: 0 when every check passed, 1 when one failed, 2 on bad use.
set -u
export LC_ALL=C

usage() { sed -n '12,24p' "$0" | sed 's/^# \{0,1\}//'; }
root=$(cd "$(dirname "$0")/.." && pwd)
duration=600 out='' shots='' seed=1 keep=0
editor=$root/build/bin/plexora cli=$root/build/bin/plexora-cli
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out=$2; shift 2 ;;
    --shots) shots=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    --editor) editor=$2; shift 2 ;;
    --cli) cli=$2; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    [0-9]*) duration=$1; shift ;;
    *) echo "soak.sh: unknown argument $1" >&2; usage >&2; exit 2 ;;
  esac
done
case "$duration$seed" in *[!0-9]*) echo "soak.sh: SECONDS and --seed take whole numbers" >&2; exit 2 ;; esac
[ "$duration" -ge 10 ] || { echo "soak.sh: run for at least 10 seconds" >&2; exit 2; }
for tool in Xvfb xdotool openbox import identify rsvg-convert; do
  command -v $tool >/dev/null || { echo "soak.sh: $tool is missing: run scripts/setup.sh --gui" >&2; exit 2; }
done
for bin in "$editor" "$cli"; do
  [ -x "$bin" ] || { echo "soak.sh: $bin is not built: cmake --build build" >&2; exit 2; }
done
[ -n "$out" ] || out=$(mktemp -d /tmp/plexora-soak.XXXXXX)
mkdir -p "$out" && out=$(cd "$out" && pwd)
[ -n "$shots" ] || shots=$out/shots
mkdir -p "$shots" && shots=$(cd "$shots" && pwd)
files=$out/files
rm -rf "${files:?}" "${out:?}/home" "${out:?}/runtime"
mkdir -p "$files" "$out/home" "$out/runtime"
chmod 700 "$out/runtime"
log=$out/actions.log csv=$out/memory.csv summary=$out/summary.txt state=$out/state
: >"$log"
RANDOM=$seed

# ---- time and logging ----------------------------------------------------
start_us=${EPOCHREALTIME/./}
clock() { NOW=$(( (${EPOCHREALTIME/./} - start_us) / 1000 )); }   # ms since start, in NOW
note() { clock; printf '%8.1f  %s\n' "$(( NOW / 100 ))e-1" "$*" >>"$log"; }
failures=()
# Each failure is logged with a screenshot of the moment.
fail() {
  failures+=("$*")
  note "FAIL: $* (fail-${#failures[@]}.png)"
  import -window root "$shots/fail-${#failures[@]}.png" 2>/dev/null
}
declare -A count=() spent=()
counted() { count[$1]=$(( ${count[$1]:-0} + 1 )); }
timed() { # NAME COMMAND...: runs the command, adds its time to NAME
  local name=$1 t0 rc; shift
  clock; t0=$NOW
  "$@"; rc=$?
  clock; spent[$name]=$(( ${spent[$name]:-0} + NOW - t0 ))
  return $rc
}
shot() { import -window root "$shots/$1.png" 2>/dev/null && note "screenshot $1.png"; }
declare -A shot_taken=()
shot_once() { [ -n "${shot_taken[$1]:-}" ] && return; shot_taken[$1]=1; shot "$1"; }

# ---- the X server, the window manager, the editor ------------------------
disp=''
for n in $(seq 90 140); do
  [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] || { disp=$n; break; }
done
[ -n "$disp" ] || { echo "soak.sh: no free display number" >&2; exit 2; }
Xvfb :$disp -screen 0 1280x1024x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=:$disp
wm='' app='' sampler=''
cleanup() {
  for p in $sampler $app $wm $xvfb; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
}
trap cleanup EXIT
trap 'exit 130' INT TERM
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
openbox --sm-disable >"$out/openbox.log" 2>&1 &
wm=$!
sleep 0.5

"$cli" new --columns 24 --rows 20 -o "$files/opened.knot" >/dev/null || { echo "soak.sh: plexora-cli new failed" >&2; exit 1; }
# The editor runs in its own home, so its settings and recent files are
# the run's; file dialogs start in the files folder.
(cd "$files" && exec env -u QT_QPA_PLATFORM -u QT_QPA_PLATFORMTHEME HOME="$out/home" \
   XDG_CONFIG_HOME="$out/home/.config" XDG_DATA_HOME="$out/home/.local/share" \
   XDG_CACHE_HOME="$out/home/.cache" XDG_RUNTIME_DIR="$out/runtime" PLEXORA_NO_NATIVE_DIALOGS=1 \
   "$editor" -Embedding </dev/null >"$out/editor.log" 2>&1) &
app=$!
MAIN=$(timeout 30 xdotool search --sync --onlyvisible --name '^Plexora - ' 2>/dev/null | head -1)
[ -n "$MAIN" ] || { echo "soak.sh: the editor showed no window within 30 s; see $out/editor.log" >&2; exit 1; }
xdotool windowmove "$MAIN" 0 0 windowsize "$MAIN" 1280 990 >/dev/null 2>&1
xdotool windowactivate --sync "$MAIN" >/dev/null 2>&1
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$MAIN")" # WIDTH HEIGHT
# Where the knot shows in a maximised knot window: below the menu and the
# toolbar, above the status bar; the fitted picture is square, at the left.
view_x0=20 view_y0=80 view_y1=$(( HEIGHT - 50 ))
view_x1=$(( view_y1 - view_y0 + 20 < WIDTH - 20 ? view_y1 - view_y0 + 20 : WIDTH - 20 ))

rss_kb() { awk '/^VmRSS:/ {print $2}' /proc/$app/status 2>/dev/null || echo 0; }
# The memory curve, sampled beside the driving so that a slow command does
# not delay it. The driver keeps the state file up to date: open documents,
# knot windows, the megabytes their frame-size pictures take, edits so far.
echo "0 0 0 0" >"$state"
echo "seconds,rss_kb,peak_kb,threads,documents,windows,pictures_mb,edits,anon_kb,file_kb,shmem_kb" >"$csv"
(
  while kill -0 $app 2>/dev/null; do
    t=$(( (${EPOCHREALTIME/./} - start_us) / 1000000 ))
    read -r d w p e <"$state"
    awk -v t=$t -v d=$d -v w=$w -v p=$p -v e=$e \
      '/^VmRSS:/ {r=$2} /^VmHWM:/ {h=$2} /^Threads:/ {n=$2} /^RssAnon:/ {a=$2} /^RssFile:/ {f=$2} /^RssShmem:/ {s=$2}
       END {if (r) printf "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", t, r, h, n, d, w, p, e, a, f, s}' /proc/$app/status >>"$csv" 2>/dev/null
    sleep 5
  done
) &
sampler=$!

# ---- looking at the screen -----------------------------------------------
# Every xdotool call is a process start, which on a busy machine costs more
# than the work: the calls are few and chained.
# Popup menus are windows named "Plexora"; the main window is "Plexora -
# ..."; dialogs carry their captions. scan fills POPUP (0 or 1) and DIALOGS
# (the captions).
scan() {
  POPUP=0 DIALOGS=()
  local n
  while IFS= read -r n; do
    case "$n" in
      Plexora) POPUP=1 ;;
      'Plexora - '*) ;;
      *) DIALOGS+=("$n") ;;
    esac
  done < <(xdotool search --onlyvisible --class '^plexora$' getwindowname %@ 2>/dev/null)
}
click_at() { # X Y BUTTON [MODIFIER]: a click inside the main window
  if [ -n "${4:-}" ]; then
    xdotool mousemove --window "$MAIN" "$1" "$2" keydown "$4" mousedown "$3" mouseup "$3" keyup "$4"
  else
    xdotool mousemove --window "$MAIN" "$1" "$2" mousedown "$3" mouseup "$3"
  fi
}
# The dialog with this caption gets the keyboard.
activate_dialog() { xdotool search --onlyvisible --name "^$1\$" windowactivate --sync >/dev/null 2>&1; }
alive() { kill -0 $app 2>/dev/null; }
# The editor has caught up with its input when its threads use no CPU for
# a moment: the next input then meets an editor that is not still busy
# with the last (a click sent to a window that is about to close, or a
# key for a popup that is not up yet, would go astray). Long waits are
# the editor's slow moments and are kept.
cpu_ticks() { local a; read -ra a </proc/$app/stat 2>/dev/null || { TICKS=0; return; }; TICKS=$(( a[13] + a[14] )); }
busy_max=0 busy_total=0
wait_idle() {
  clock; local t0=$NOW before
  cpu_ticks; before=$TICKS
  while alive; do
    sleep 0.04
    cpu_ticks
    [ $TICKS = $before ] && break
    before=$TICKS
    clock; [ $(( NOW - t0 )) -lt 60000 ] || { fail "the editor stayed busy for 60 s"; break; }
  done
  clock; local waited=$(( NOW - t0 ))
  busy_total=$(( busy_total + waited ))
  [ $waited -gt $busy_max ] && busy_max=$waited
  [ $waited -gt 2000 ] && note "the editor was busy for $waited ms"
  return 0
}
wait_popup() { # MS
  clock; local until=$(( NOW + $1 ))
  while alive; do scan; [ $POPUP = 1 ] && return 0; clock; [ $NOW -lt $until ] || return 1; sleep 0.02; done
  return 1
}
# A popup grabs the pointer until the editor has handled the key that
# closes it: a click sent before that lands in the closing popup and is
# lost. Every popup is therefore seen closed before the next input.
popup_closed() {
  clock; local until=$(( NOW + 10000 ))
  while alive || return 0; do scan; [ $POPUP = 0 ] && return 0; clock; [ $NOW -lt $until ] || break; sleep 0.02; done
  fail "a popup menu stayed open"; xdotool key Escape
  return 1
}
wait_dialog() { # REGEX MS: DIALOG is the caption
  clock; local until=$(( NOW + $2 )) d
  while alive; do
    scan
    for d in "${DIALOGS[@]}"; do [[ "$d" =~ $1 ]] && { DIALOG=$d; return 0; }; done
    clock; [ $NOW -lt $until ] || return 1; sleep 0.05
  done
  return 1
}
wait_quiet() { # MS: no popup and no dialog
  clock; local until=$(( NOW + $1 ))
  while alive; do
    scan; [ $POPUP = 0 ] && [ ${#DIALOGS[@]} = 0 ] && return 0
    clock; [ $NOW -lt $until ] || return 1; sleep 0.05
  done
  return 1
}
# Anything left open that the script did not ask for is logged, shown
# and closed (Escape, then No), so one surprise cannot derail the run.
clear_strays() {
  scan
  [ $POPUP = 0 ] && [ ${#DIALOGS[@]} = 0 ] && return 0
  local d
  for d in "${DIALOGS[@]}"; do
    counted unexpected_dialog
    fail "unexpected window '$d'"
    shot "unexpected-$(( ${count[unexpected_dialog]} ))"
    activate_dialog "$d"
    xdotool key Escape; sleep 0.3
  done
  [ $POPUP = 1 ] && { xdotool key Escape; sleep 0.1; }
  wait_quiet 2000 && return 0
  xdotool key alt+n; wait_quiet 3000
}
focus_main() { xdotool windowactivate --sync "$MAIN" >/dev/null 2>&1; }
main_title() { xdotool getwindowname "$MAIN" 2>/dev/null; }
# The document of the active window: "Plexora - [name:2]*" -> name.
active_doc_title() {
  local t; t=$(main_title); t=${t#Plexora - }; t=${t%\*}; t=${t#[}; t=${t%]}
  [[ "$t" =~ ^(.*):[0-9]+$ ]] && t=${BASH_REMATCH[1]}
  printf '%s' "$t"
}
is_modified() { [[ "$(main_title)" == *'*' ]]; }
# A menu of the bar by its Alt key, the item N places down (or up when N is
# negative), and Return. The menu must open before the keys are sent.
menu() { # LETTER N NAME
  xdotool key alt+"$1"
  wait_popup 20000 || { fail "the menu for Alt+$1 did not open ($3)"; return 1; }
  local moves=() i
  for ((i = 0; i < ${2#-}; i++)); do if [ "$2" -ge 0 ]; then moves+=(Down); else moves+=(Up); fi; done
  if [ -z "${shot_taken[menu-$3]:-}" ]; then
    [ ${#moves[@]} -gt 0 ] && xdotool key "${moves[@]}"
    sleep 0.15; shot_once "menu-$3"; moves=()
  fi
  xdotool key "${moves[@]}" Return
  popup_closed
}

# ---- the documents ---------------------------------------------------------
docs=(small big medium opened)
declare -A title=() path=() wins=() fw=() fh=() isopen=() saveas=() exports=()
saved_files=() exported=()
declare -A just_saved=()   # the next edit checks that the title shows the change
picture_mb() {
  local k mb=0
  for k in "${docs[@]}"; do
    [ "${isopen[$k]:-0}" = 1 ] && mb=$(( mb + ${wins[$k]} * ${fw[$k]} * ${fh[$k]} * 4 / 1048576 ))
  done
  echo $mb
}
edits=0
update_state() {
  local k d=0 w=0
  for k in "${docs[@]}"; do [ "${isopen[$k]:-0}" = 1 ] && { d=$(( d + 1 )); w=$(( w + ${wins[$k]} )); }; done
  echo "$d $w $(picture_mb) $edits" >"$state.new" && mv "$state.new" "$state"
}
title_changed() { # OLD-TITLE [MS]: wait (10 s unless told) for another title
  local _
  for _ in $(seq $(( ${2:-10000} / 50 ))); do [ "$(main_title)" != "$1" ] && return 0; sleep 0.05; done
  return 1
}
# Ctrl+Tab, and wait until the main window's title follows (every knot
# window has a title of its own, "name:2" for a document's second).
next_window_key() {
  local before
  before=$(main_title)
  xdotool key ctrl+Tab
  title_changed "$before"
}
activate() { # DOC: cycle the knot windows until one of DOC's is active
  local k=$1 i total=0
  [ "${isopen[$k]:-0}" = 1 ] || return 1
  for i in "${docs[@]}"; do [ "${isopen[$i]:-0}" = 1 ] && total=$(( total + ${wins[$i]} )); done
  for ((i = 0; i <= total; i++)); do
    [ "$(active_doc_title)" = "${title[$k]}" ] && { ACTIVE=$k; note "active: ${title[$k]}"; return 0; }
    next_window_key
  done
  fail "could not activate the window of ${title[$k]} (title '$(main_title)')"
  return 1
}
# A file dialog's name field: the whole path, typed, and Return.
fill_file_dialog() { # PATH WHAT
  wait_dialog '^(Save As|Open)' 30000 || { fail "no file dialog for $2"; return 1; }
  shot_once "dialog-$2"
  activate_dialog "$DIALOG"
  xdotool key ctrl+a type --delay 4 "$1"
  xdotool key Return
  wait_quiet 60000 || { fail "the file dialog for $2 stayed open"; return 1; }
}
inode() { stat -c %i "$1" 2>/dev/null || echo none; }
wait_file() { # PATH OLD-INODE MS: the file is there, and a new one (every write renames)
  clock; local until=$(( NOW + $3 ))
  while :; do
    [ -f "$1" ] && [ "$(inode "$1")" != "$2" ] && return 0
    clock; [ $NOW -lt $until ] || return 1; sleep 0.1
  done
}
save_as() { # DOC: File > Save As to the document's next name
  clear_strays
  local k=$1 n p
  n=$(( ${saveas[$k]:-0} + 1 )); saveas[$k]=$n
  p=$files/$k-$n.knot
  menu f 4 save-as || return 1
  fill_file_dialog "$p" save-as || return 1
  wait_file "$p" none 30000 || { fail "Save As did not write $p"; return 1; }
  path[$k]=$p title[$k]=$(basename "$p")
  saved_files+=("$p") just_saved[$k]=1
  counted save_as
  note "saved ${title[$k]} (Save As)"
}
save() { # DOC: Ctrl+S over the document's file
  clear_strays
  local k=$1 p before
  p=${path[$k]}; before=$(inode "$p")
  xdotool key ctrl+s
  if ! wait_file "$p" "$before" 30000; then
    fail "Ctrl+S did not replace $p (window title '$(main_title)')"; clear_strays; return 1
  fi
  counted save; just_saved[$k]=1
  note "saved ${title[$k]} (Ctrl+S)"
}
export_picture() { # DOC FORMAT
  clear_strays
  local k=$1 f=$2 n p down=
  case $f in bmp) down=5 ;; jpg) down=6 ;; svg) down=7 ;; png) down=8 ;; esac
  n=$(( ${exports[$k]:-0} + 1 )); exports[$k]=$n
  p=$files/$k-$n.$f
  menu f $down "export-$f" || return 1
  fill_file_dialog "$p" "export-$f" || return 1
  wait_file "$p" none 120000 || { fail "the $f export did not write $p"; return 1; }
  exported+=("$p ${fw[$k]} ${fh[$k]}")
  counted "export_$f"
  note "exported ${title[$k]} as $(basename "$p")"
}
set_frame_size() { # W H
  menu k 6 image-size || return 1
  wait_dialog '^Knot Frame Size$' 20000 || { fail "no Knot Frame Size dialog"; return 1; }
  activate_dialog "$DIALOG"
  xdotool key ctrl+a type "$2"; xdotool key Tab ctrl+a type "$1"
  shot_once dialog-frame-size
  xdotool key Return
  wait_quiet 60000 || fail "the Knot Frame Size dialog stayed open"
}
# The popup's click is also the sign that the editor has handled all input
# before it: a popup opens only from the event loop.
random_point() {
  PX=$(( view_x0 + RANDOM % (view_x1 - view_x0) ))
  PY=$(( view_y0 + RANDOM % (view_y1 - view_y0) ))
}
ping_editor() { # the time the editor takes to open the popup, in ms (PING)
  clock; local t0=$NOW
  random_point
  click_at $PX $PY 3
  if ! wait_popup 60000; then
    fail "the editor did not answer a right click within 60 s"; return 1
  fi
  clock; PING=$(( NOW - t0 ))
  xdotool key Escape
  popup_closed
}

# ---- the edits -------------------------------------------------------------
edit_popup() {
  random_point
  click_at $PX $PY 3
  if ! wait_popup 20000; then
    note "no popup: $(xdotool getmouselocation 2>&1); windows: $(xwininfo -root -tree | grep -c plexora); $(xwininfo -root -tree | grep -i '"plexora"' | grep -v '1x1+' | tr -s ' ' | tr '\n' ';')"
    import -window root "$shots/nopopup-$edits.png"
    click_at $PX $PY 3
    if wait_popup 10000; then note "second right click: popup"; else note "second right click: none"; fi
    fail "no popup after a right click"; return 1
  fi
  local downs=(Down) i
  for ((i = RANDOM % 3; i > 0; i--)); do downs+=(Down); done   # Set Vertical, Horizontal or Crossing
  if [ -z "${shot_taken[popup]:-}" ]; then xdotool key "${downs[@]}"; sleep 0.15; shot_once popup; downs=(); fi
  xdotool key "${downs[@]}" Return
  popup_closed
  counted edit_popup_set
}
edit_click() {
  random_point
  if (( RANDOM % 3 == 0 )); then click_at $PX $PY 1 shift; else click_at $PX $PY 1; fi
  counted edit_click
}
edit_drag() {
  random_point
  local i x=$PX y=$PY tx ty
  tx=$(( PX + RANDOM % 161 - 80 )) ty=$(( PY + RANDOM % 161 - 80 ))
  tx=$(( tx < view_x0 ? view_x0 : tx > view_x1 ? view_x1 : tx ))
  ty=$(( ty < view_y0 ? view_y0 : ty > view_y1 ? view_y1 : ty ))
  local steps=()
  for i in 1 2 3 4 5 6; do
    steps+=(mousemove --window "$MAIN" $(( x + (tx - x) * i / 6 )) $(( y + (ty - y) * i / 6 )) sleep 0.02)
  done
  xdotool mousemove --window "$MAIN" $x $y mousedown 1 "${steps[@]}" mouseup 1
  counted edit_drag
}
edit_cursor() {
  local arrows=(Left Right Up Down) marks=(h v c space shift+space) moves=() i
  for ((i = 0; i < 1 + RANDOM % 4; i++)); do moves+=("${arrows[RANDOM % 4]}"); done
  xdotool key --delay 15 "${moves[@]}" "${marks[RANDOM % 5]}"
  counted edit_cursor_key
}
edit_mirror() {
  local which=(7 8 9)   # Top-Bottom, Left-Right, all Axis
  menu k ${which[RANDOM % 3]} mirror && counted edit_mirror
}
edit_random() { menu k 11 random && counted edit_random_knot; }
do_edit() {
  local was_clean=0 r=$(( RANDOM % 100 )) kind
  [ "${just_saved[$ACTIVE]:-0}" = 1 ] && { just_saved[$ACTIVE]=0; is_modified || was_clean=1; }
  if ((r < 28)); then kind=popup
  elif ((r < 50)); then kind=click
  elif ((r < 63)); then kind=drag
  elif ((r < 90)); then kind=cursor
  elif ((r < 97)); then kind=mirror
  else kind=random
  fi
  PX='' PY=''
  timed "edit_$kind" edit_$kind
  edits=$(( edits + 1 ))
  note "edit $edits: $kind ${PX:+at $PX,$PY }on ${title[$ACTIVE]}"
  # A document just saved must show itself changed after an edit lands.
  if [ $was_clean = 1 ]; then
    local i
    for i in $(seq 30); do is_modified && break; sleep 0.1; done
    if is_modified; then
      counted edit_after_save_marked
    else
      counted edit_after_save_unmarked; note "a $kind edit after a save left ${title[$ACTIVE]} unchanged"
    fi
  fi
}
do_zoom() {
  local r=$(( RANDOM % 100 ))
  local z
  if ((r < 35)); then z=fit; xdotool key ctrl+9
  elif ((r < 60)); then z=in; xdotool key ctrl+equal
  elif ((r < 85)); then z=out; xdotool key ctrl+minus
  else z=actual; xdotool key ctrl+0
  fi
  counted zoom_$z; note "zoom $z"
}
do_undo() {
  local r=$(( RANDOM % 100 ))
  if ((r < 45)); then xdotool key ctrl+z; counted undo; note undo
  elif ((r < 80)); then xdotool key ctrl+y; counted redo; note redo
  else
    random_point
    click_at $PX $PY 3
    wait_popup 30000 || { fail "no popup for UNDO"; return 1; }
    xdotool key Down Down Down Down Down Return
    popup_closed
    counted popup_undo; note "popup UNDO"
  fi
}
new_window() {
  clear_strays
  local k=$ACTIVE
  local before; before=$(main_title)
  menu w 0 window-new || return 1   # New Window is the first item
  title_changed "$before" || fail "no new window on ${title[$k]}"
  wins[$k]=$(( ${wins[$k]} + 1 ))
  counted window_open
  note "new window on ${title[$k]} (${wins[$k]} now)"
}
close_window() {
  local k=$ACTIVE
  [ "${wins[$k]}" -gt 1 ] || return 1
  local before; before=$(main_title)
  xdotool key ctrl+F4
  # The windows of a document are numbered again when one closes: with
  # three, the next window may take the closed one's number and title.
  wait_idle
  if ! title_changed "$before" 2000; then
    [ "${wins[$k]}" -ge 3 ] && [[ "$before" == *:[0-9]* ]] || fail "Ctrl+F4 closed no window of ${title[$k]}"
  fi
  wins[$k]=$(( ${wins[$k]} - 1 ))
  counted window_close
  note "closed a window of ${title[$k]} (${wins[$k]} left)"
}
close_document() { # DOC, saved first so that no question comes
  clear_strays
  local k=$1
  activate "$k" || return 1
  save "$k" || return 1
  menu f 2 close || return 1
  if wait_dialog '^"Plexora"$' 1500; then
    fail "closing the saved ${title[$k]} asked a question"
    activate_dialog "$DIALOG"; xdotool key alt+n
  fi
  wait_quiet 10000
  isopen[$k]=0
  counted document_close
  note "closed ${title[$k]}"
}
open_document() { # DOC
  clear_strays
  local k=$1
  xdotool key ctrl+o
  fill_file_dialog "${path[$k]}" open || return 1
  sleep 0.5
  if [ "$(active_doc_title)" != "${title[$k]}" ]; then
    fail "opening ${path[$k]} did not show it (title '$(main_title)')"; return 1
  fi
  isopen[$k]=1 wins[$k]=1
  counted document_open
  note "opened ${title[$k]}"
  xdotool key ctrl+9
}

# ---- setting up the documents --------------------------------------------
note "editor pid $app, display :$disp, window $MAIN (${WIDTH}x${HEIGHT}), seed $seed, $duration s"
# The first knot window, maximised: the new windows follow it.
menu w 1 cascade
sleep 0.5
xdotool mousemove --window "$MAIN" 120 66 mousedown 1 mouseup 1 sleep 0.08 mousedown 1 mouseup 1
sleep 0.5
[[ "$(main_title)" == *'['* ]] || { fail "the first knot window did not maximise"; }
info=$("$cli" info "$files/opened.knot")
fw[opened]=$(sed -n 's/^frame: \([0-9]*\) x \([0-9]*\) pixels$/\1/p' <<<"$info")
fh[opened]=$(sed -n 's/^frame: \([0-9]*\) x \([0-9]*\) pixels$/\2/p' <<<"$info")
path[opened]=$files/opened.knot title[opened]=opened.knot
saved_files+=("$files/opened.knot")

setup_doc() { # DOC W H (0 0: the default frame)
  local k=$1
  if [ "$k" != small ]; then xdotool key ctrl+n; sleep 0.8; fi
  isopen[$k]=1 wins[$k]=1 title[$k]=$(active_doc_title)
  [ "$2" -gt 0 ] && set_frame_size "$2" "$3"
  xdotool key ctrl+9; sleep 0.3
  ACTIVE=$k
  xdotool key ctrl+s
  fill_file_dialog "$files/$k.knot" save-knot || return 1
  wait_file "$files/$k.knot" none 30000 || fail "the first save of $k wrote nothing"
  path[$k]=$files/$k.knot title[$k]=$k.knot
  saved_files+=("$files/$k.knot")
  info=$("$cli" info "${path[$k]}")
  fw[$k]=$(sed -n 's/^frame: \([0-9]*\) x \([0-9]*\) pixels$/\1/p' <<<"$info")
  fh[$k]=$(sed -n 's/^frame: \([0-9]*\) x \([0-9]*\) pixels$/\2/p' <<<"$info")
  counted save_as
  note "document $k: ${title[$k]}, frame ${fw[$k]} x ${fh[$k]}"
}
setup_doc small 0 0
setup_doc big 5000 5000
setup_doc medium 1000 1000
menu v -1 smooth-edges        # Smooth Edges, the View menu's last item
sleep 0.3
menu k -1 transparent         # Transparent Background, the Knot menu's last item
xdotool key ctrl+o
fill_file_dialog "$files/opened.knot" open
sleep 1
isopen[opened]=1 wins[opened]=1
xdotool key ctrl+9
sleep 0.5
ACTIVE=opened
update_state
clear_strays
shot setup
rss_start=$(rss_kb)
note "set up: $(active_doc_title) active, RSS $rss_start kB"

# ---- the run -----------------------------------------------------------------
# Edits are paced to 2000 per 600 s; the timed actions come at fixed
# intervals in between.
clock; run_start=$NOW run_end=$(( NOW + duration * 1000 ))
edit_target=$(( duration * 2000 / 600 ))
next_export=$(( run_start + 9000 )) next_save=$(( run_start + 14000 )) next_window=$(( run_start + 20000 ))
next_doccycle=$(( run_start + 50000 )) next_shot=$(( run_start + 60000 )) next_ping=$(( run_start + 30000 ))
round=0 next_switch=0 formats=(bmp jpg svg png) fmt=0 window_phase=0 minute=0 pings=() closed_doc=''
while :; do
  clock; [ $NOW -lt $run_end ] || break
  alive || { fail "the editor is gone"; break; }
  (( ++round % 4 == 0 )) && clear_strays
  if [ $NOW -ge $next_switch ] || [ $NOW -ge $next_export ] || [ $NOW -ge $next_save ] || [ $NOW -ge $next_window ] ||
     [ $NOW -ge $next_doccycle ]; then
    wait_idle
  fi
  if [ $NOW -ge $next_switch ]; then
    # The small knots more often than the big and the smooth one, whose
    # every edit takes the editor a while.
    pick=()
    for k in "${docs[@]}"; do
      if [ "${isopen[$k]:-0}" = 1 ]; then
        case $k in big|medium) pick+=("$k") ;; *) pick+=("$k" "$k" "$k") ;; esac
      fi
    done
    timed switch activate "${pick[RANDOM % ${#pick[@]}]}" && counted switch_document
    next_switch=$(( NOW + 4000 + RANDOM % 6000 ))
  fi
  if [ $NOW -ge $next_export ]; then
    timed "export_${formats[fmt % 4]}" export_picture "$ACTIVE" "${formats[fmt % 4]}"; fmt=$(( fmt + 1 ))
    next_export=$(( NOW + 10000 ))
  elif [ $NOW -ge $next_save ]; then
    if (( RANDOM % 4 == 0 )); then timed save_as save_as "$ACTIVE"; else timed save save "$ACTIVE"; fi
    next_save=$(( NOW + 15000 ))
  elif [ $NOW -ge $next_window ]; then
    # Open a second (and third) window, close them again; on the big knot
    # at most two.
    limit=3; [ "$ACTIVE" = big ] && limit=2
    if [ $window_phase = 0 ] && [ "${wins[$ACTIVE]}" -lt $limit ]; then timed window new_window
    else timed window close_window || timed window new_window
    fi
    window_phase=$(( 1 - window_phase ))
    next_window=$(( NOW + 18000 )) next_switch=0   # a closed window activates another
  elif [ $NOW -ge $next_doccycle ]; then
    # Close a document and open it again from its file a while later.
    if [ -z "$closed_doc" ]; then
      c=(opened small big); closed_doc=${c[RANDOM % 3]}
      timed document close_document "$closed_doc" || closed_doc=''
      next_doccycle=$(( NOW + 25000 ))
    else
      timed document open_document "$closed_doc"
      closed_doc=''
      next_doccycle=$(( NOW + 45000 ))
    fi
    next_switch=0
  elif [ $NOW -ge $next_ping ]; then
    ping_editor && { pings+=("$PING"); counted ping; }
    next_ping=$(( NOW + 30000 ))
  elif [ $NOW -ge $next_shot ]; then
    minute=$(( minute + 1 ))
    shot "minute-$minute"
    next_shot=$(( NOW + 60000 ))
  else
    due=$(( edit_target * (NOW - run_start) / (run_end - run_start) ))
    if [ $edits -lt $(( due + 5 )) ]; then
      r=$(( RANDOM % 100 ))
      if ((r < 85)); then do_edit
      elif ((r < 93)); then timed zoom do_zoom
      else timed undo_redo do_undo
      fi
    else
      sleep 0.1
    fi
  fi
  # The small knots keep up with any pace; the big one and the smooth one
  # take a while for each edit.
  case "$ACTIVE" in big|medium) wait_idle ;; esac
  update_state
done
clock; note "run over after $(( (NOW - run_start) / 1000 )) s, $edits edits"

# ---- the checks at the end -------------------------------------------------
result_alive=no result_answer=no result_quit=no
if alive; then
  result_alive=yes
  clear_strays
  [ -n "$closed_doc" ] && open_document "$closed_doc"
  update_state
  sleep 6   # one more memory sample with everything open
  rss_end=$(rss_kb)
  # Back to the windows of the start: one a knot, fitted in the window.
  # Each window keeps an enlarged copy of its part of the picture (up to
  # 8 MB), so only the same windows at the same zoom compare with the start.
  for k in "${docs[@]}"; do
    activate "$k" || continue
    while [ "${wins[$k]}" -gt 1 ]; do close_window; activate "$k" || break; done
    xdotool key ctrl+9; wait_idle
  done
  update_state
  sleep 11   # two samples
  rss_settled=$(rss_kb)
  note "settled: RSS $rss_settled kB (at the start $rss_start kB)"
  # Help > About answers: the editor still handles commands.
  focus_main
  xdotool key alt+h; wait_popup 20000 && { xdotool key a; popup_closed; }
  if wait_dialog 'About' 30000; then
    result_answer=yes; shot about-at-end; xdotool key Escape; wait_quiet 5000
  else
    fail "the About box did not open at the end"
  fi
  shot end
  # Quit: every knot was changed since its save, so each asks; answer No.
  menu f -1 exit
  for _ in $(seq 60); do
    alive || break
    if wait_dialog '^"Plexora"$' 1000; then
      [ -n "${shot_taken[quit-question]:-}" ] || shot_once quit-question
      activate_dialog "$DIALOG"; xdotool key alt+n; counted quit_question; sleep 0.3
    fi
  done
  if alive; then
    fail "the editor did not quit"
  else
    wait $app; status=$?
    if [ $status = 0 ]; then result_quit=yes; else fail "the editor quit with status $status"; fi
  fi
else
  rss_end=0
  wait $app; status=$?
  fail "the editor ended during the run with status $status (a signal when above 128)"
fi
app=''
sleep 0.2
kill $sampler 2>/dev/null; wait $sampler 2>/dev/null; sampler=''

bad_knots=0
mapfile -t knots < <(printf '%s\n' "${saved_files[@]}" | sort -u)
for f in "${knots[@]}"; do
  size=$(stat -c %s "$f" 2>/dev/null || echo missing)
  if [ "$size" != 1020 ] || ! "$cli" info "$f" >/dev/null 2>&1; then
    bad_knots=$(( bad_knots + 1 )); fail "saved knot $f is not valid (size $size)"
  fi
done
bad_pictures=0
for e in "${exported[@]}"; do
  read -r f w h <<<"$e"
  case $f in
    *.svg) got=$(rsvg-convert -w 256 -h 256 "$f" 2>/dev/null | identify -format '%wx%h' - 2>/dev/null); want=256x256 ;;
    *) got=$(identify -format '%wx%h' "$f" 2>/dev/null); want=${w}x$h ;;
  esac
  if [ "$got" != "$want" ]; then
    bad_pictures=$(( bad_pictures + 1 )); fail "exported picture $f does not read back ($got, wanted $want)"
  elif [ $keep = 0 ]; then
    rm -f "$f"
  fi
done

# ---- the summary -------------------------------------------------------------
{
  echo "Plexora soak run: $duration s, seed $seed, editor $editor"
  echo
  echo "Memory (RSS, MB; pictures = frame-size pictures of the open knot windows):"
  echo "The run began $(( run_start / 1000 )) s after the editor; \"rest\" is RSS less the pictures."
  printf '  %-8s %8s %8s %6s %8s %9s %8s\n' when rss peak docs windows pictures rest
  # Rows: the editor just started, the run's start (every knot open), each
  # minute of the run, the last sample. A window or a document that has
  # just opened or closed may not have its picture yet or any more, so
  # each minute's row is the first sample after it among three alike in
  # documents, windows and pictures.
  awk -F, -v s=$(( run_start / 1000 )) 'NR > 1 { row[++n] = $0; t[n] = $1; key[n] = $5 " " $6 " " $7 }
    function line(label, r,   f) { split(row[r], f, ","); printf "  %-8s %8.1f %8.1f %6d %8d %9d %8.1f\n", label, f[2] / 1024, f[3] / 1024, f[5], f[6], f[7], f[2] / 1024 - f[7] }
    function pick(from,   r) {
      for (r = from; r + 2 <= n; r++) if (key[r] == key[r + 1] && key[r] == key[r + 2]) return r
      return from
    }
    END {
      if (!n) exit
      line("launch", 1)
      r = 1
      for (m = 0; ; m++) {
        while (r <= n && t[r] < s + 60 * m) r++
        if (r > n) break
        line(m ? "min " m : "start", pick(r))
      }
      line("end", n)
    }' "$csv"
  echo "  at the start of the run $(( rss_start / 1024 )) MB, at the end $(( ${rss_end:-0} / 1024 )) MB"
  if [ -n "${rss_settled:-}" ]; then
    echo "  with the start's windows again (one a knot, fitted): $(( rss_settled / 1024 )) MB," \
      "$(( (rss_settled - rss_start) / 1024 )) MB more than at the start"
  fi
  echo
  echo "Actions:"
  for a in $(printf '%s\n' "${!count[@]}" | sort); do printf '  %-26s %6d\n' "$a" "${count[$a]}"; done
  printf '  %-26s %6d\n' "edits in all" "$edits"
  echo "  seconds spent: $(for a in $(printf '%s\n' "${!spent[@]}" | sort); do printf '%s %d, ' "$a" $(( ${spent[$a]} / 1000 )); done)"
  echo "  waiting for the editor to catch up: $(( busy_total / 1000 )) s in all, at most $busy_max ms at once"
  if [ ${#pings[@]} -gt 0 ]; then
    echo "  right-click answer times (ms): $(printf '%s ' "${pings[@]}")"
  fi
  echo
  echo "Checks:"
  echo "  editor alive at the end:          $result_alive"
  echo "  editor answered at the end:       $result_answer"
  echo "  editor quit cleanly:              $result_quit"
  echo "  saved knots valid:                $(( ${#knots[@]} - bad_knots )) of ${#knots[@]}"
  echo "  exported pictures read back:      $(( ${#exported[@]} - bad_pictures )) of ${#exported[@]}"
  echo
  if [ ${#failures[@]} = 0 ]; then
    echo "Result: PASS"
  else
    echo "Result: FAIL (${#failures[@]})"
    printf '  %s\n' "${failures[@]}"
  fi
  echo
  echo "Files: $csv, $log, $out/editor.log; screenshots in $shots"
} >"$summary"
cat "$summary"
[ ${#failures[@]} = 0 ]
