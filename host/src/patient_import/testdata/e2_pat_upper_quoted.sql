--
-- PostgreSQL database dump
--

\restrict R6kbO8Va4nUAMyDJPsEo8LAyqA1rLAF9eZICabear7vFLJRaM2CwXnlrUzKuITn

-- Dumped from database version 15.18 (Debian 15.18-0+deb12u1)
-- Dumped by pg_dump version 15.18 (Debian 15.18-0+deb12u1)

SET statement_timeout = 0;
SET lock_timeout = 0;
SET idle_in_transaction_session_timeout = 0;
SET client_encoding = 'UTF8';
SET standard_conforming_strings = on;
SELECT pg_catalog.set_config('search_path', '', false);
SET check_function_bodies = false;
SET xmloption = content;
SET client_min_messages = warning;
SET row_security = off;

SET default_tablespace = '';

SET default_table_access_method = heap;

--
-- Name: E2_PAT; Type: TABLE; Schema: public; Owner: postgres
--

CREATE TABLE public."E2_PAT" (
    pat_id integer NOT NULL,
    pat_chartno character varying(20),
    pat_lastname character varying(80),
    pat_firstname character varying(80),
    pat_birthdate date
);


ALTER TABLE public."E2_PAT" OWNER TO postgres;

--
-- Name: E2_PAT_pat_id_seq; Type: SEQUENCE; Schema: public; Owner: postgres
--

CREATE SEQUENCE public."E2_PAT_pat_id_seq"
    AS integer
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1;


ALTER TABLE public."E2_PAT_pat_id_seq" OWNER TO postgres;

--
-- Name: E2_PAT_pat_id_seq; Type: SEQUENCE OWNED BY; Schema: public; Owner: postgres
--

ALTER SEQUENCE public."E2_PAT_pat_id_seq" OWNED BY public."E2_PAT".pat_id;


--
-- Name: E2_PAT pat_id; Type: DEFAULT; Schema: public; Owner: postgres
--

ALTER TABLE ONLY public."E2_PAT" ALTER COLUMN pat_id SET DEFAULT nextval('public."E2_PAT_pat_id_seq"'::regclass);


--
-- Data for Name: E2_PAT; Type: TABLE DATA; Schema: public; Owner: postgres
--

INSERT INTO public."E2_PAT" (pat_id, pat_chartno, pat_lastname, pat_firstname, pat_birthdate) VALUES (1, 'U-1', 'Martin', 'Jeanne', '1950-01-02');
INSERT INTO public."E2_PAT" (pat_id, pat_chartno, pat_lastname, pat_firstname, pat_birthdate) VALUES (2, 'U-2', 'Bernard', 'Luc', '1961-07-14');


--
-- Name: E2_PAT_pat_id_seq; Type: SEQUENCE SET; Schema: public; Owner: postgres
--

SELECT pg_catalog.setval('public."E2_PAT_pat_id_seq"', 2, true);


--
-- Name: E2_PAT E2_PAT_pkey; Type: CONSTRAINT; Schema: public; Owner: postgres
--

ALTER TABLE ONLY public."E2_PAT"
    ADD CONSTRAINT "E2_PAT_pkey" PRIMARY KEY (pat_id);


--
-- PostgreSQL database dump complete
--

\unrestrict R6kbO8Va4nUAMyDJPsEo8LAyqA1rLAF9eZICabear7vFLJRaM2CwXnlrUzKuITn

