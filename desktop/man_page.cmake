# Writes a program's manual page from its own --help, so the page never drifts from the program.
# cmake -DPROGRAM=path -DNAME=name -DSUMMARY=text -DVERSION=v -DOUT=file.6 -P man_page.cmake
execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE usage RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed (${status})")
endif()

# roff: backslashes and minus signs escaped, no line may start with a control character.
string(REPLACE "\\" "\\e" usage "${usage}")
string(REPLACE "-" "\\-" usage "${usage}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" usage "${usage}")
string(REPLACE "-" "\\-" summary "${SUMMARY}")

set(files "")
if(NAME STREQUAL "rolvex")
  set(files ".SH FILES
.TP
.I ~/.local/share/rolvex/prefs.sqlite3
Progress and settings (under \\fB$XDG_DATA_HOME\\fR when set, or \\fB\\-\\-data\\-dir\\fR).
.TP
.I ~/.local/state/rolvex/rolvex.log
The log: what the game did and what it could not do (under \\fB$XDG_STATE_HOME\\fR when set).
")
endif()

file(WRITE "${OUT}" ".TH ${NAME} 6 \"\" \"Rolvex ${VERSION}\" \"Games\"
.SH NAME
${NAME} \\- ${summary}
.SH DESCRIPTION
.nf
${usage}.fi
${files}.SH SEE ALSO
The README of the game's source, and \\fB${NAME} \\-\\-help\\fR.
")
