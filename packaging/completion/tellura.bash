# bash completion for tellura. The subcommands and their options are read
# from tellura's own --help, so a subcommand added later completes too.
_tellura() {
    local cur prev cword
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD - 1]}
    cword=$COMP_CWORD
    local program=${COMP_WORDS[0]}
    COMPREPLY=()

    if [[ $cword -eq 1 ]]; then
        local subcommands
        subcommands=$("$program" --help 2>/dev/null |
            awk '/^Subcommands:/ { on = 1; next } on && /^$/ { exit } on { print $1 }')
        COMPREPLY=($(compgen -W "$subcommands --help --version" -- "$cur"))
        return
    fi

    local subcommand=${COMP_WORDS[1]}
    case $prev in
        --format)
            COMPREPLY=($(compgen -W "text json csv" -- "$cur"))
            return ;;
        --tz)
            local zoneinfo=${TZDIR:-/usr/share/zoneinfo}
            COMPREPLY=($(cd "$zoneinfo" 2>/dev/null &&
                compgen -f -- "$cur" | while read -r z; do
                    if [[ -d $z ]]; then echo "$z/"; elif [[ $z != *.* && $z != posix* && $z != right* ]]; then echo "$z"; fi
                done))
            compopt -o nospace 2>/dev/null
            return ;;
        --dir)
            COMPREPLY=($(compgen -d -- "$cur"))
            return ;;
        --projection)
            COMPREPLY=($(compgen -W "flat globe" -- "$cur"))
            return ;;
        --centre)
            COMPREPLY=($(compgen -W "sun observer" -- "$cur"))
            return ;;
        --look-from)
            COMPREPLY=($(compgen -W "observer sun moon" -- "$cur"))
            return ;;
        --output)
            COMPREPLY=($(compgen -f -X '!*.png' -- "$cur") $(compgen -d -- "$cur"))
            return ;;
        --date | --month | --lat | --lon | --offset | --size | --at | --every | --then)
            return ;;
    esac

    if [[ $cur == -* ]]; then
        local options
        options=$("$program" "$subcommand" --help 2>/dev/null | grep -o -- '--[a-z][a-z-]*' | sort -u)
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    if [[ ($subcommand == next || $subcommand == wait) && $cword -eq 2 ]]; then
        COMPREPLY=($(compgen -W "sunrise sunset noon civil-dawn civil-dusk nautical-dawn nautical-dusk astronomical-dawn astronomical-dusk" -- "$cur"))
    fi
}
complete -F _tellura tellura
