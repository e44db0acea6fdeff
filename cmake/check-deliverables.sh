#!/usr/bin/env bash
# check-deliverables.sh FOLDER: the installed folder holds no test program or fake, and
# every program and plug-in in it is stripped, with its debug information in debug/.
set -uo pipefail
folder=$1
status=0
while IFS= read -r file; do
  case "$file" in
    */debug/*) continue ;;
  esac
  name=$(basename "$file")
  if echo "$name" | grep -qiE 'test|fake|^xplm|\.dll\.a$|\.log$'; then
    echo "not a deliverable: $file"
    status=1
  fi
  case "$name" in
    *.exe | *.dll | *.xpl)
      if x86_64-w64-mingw32-objdump -h "$file" | grep -q '\.debug_info'; then
        echo "not stripped: $file"
        status=1
      fi
      if [ ! -f "$folder/debug/$name.debug" ]; then
        echo "no debug information kept for: $file"
        status=1
      fi
      ;;
  esac
done < <(find "$folder" -type f | sort)
echo "deliverables in $folder:"
(cd "$folder" && find . -type f ! -path './debug/*' | sort | sed 's/^\.\//  /')
exit $status
